#!/usr/bin/env bash
# One top list in a network folder that two computers mount:
#
#   shared-folder-over-sshfs.sh STRESS_BINARY SSHD SSHFS [--other-computer | --same-host-name]
#
# An SSH server on the loopback address serves one folder, sshfs mounts it twice, and the
# shared-save stress test saves through both mounts at once; the processes of the second mount
# run as another computer: under another computer name (--other-computer, the default), or under
# this computer's name in a process namespace of their own (--same-host-name), as on cloned
# computers, where a live game's lock names a process number that does not run on the other. The
# folder must then hold the five highest totals and nothing but the list. Needs root (the SSH
# server's privilege separation, the other computer's namespace) and /dev/fuse; without them it
# is skipped (exit 77) with the reason.
#
# Both mounts read the file sizes afresh at every opening (no attribute or entry cache), as a
# network folder of NFS (close-to-open) or SMB does: sshfs by default keeps sizes for seconds, and
# then a file replaced through the other mount reads cut at its old size.
set -euo pipefail

[[ $# -eq 3 || ($# -eq 4 && ($4 == --other-computer || $4 == --same-host-name)) ]] || {
    echo "usage: $0 STRESS_BINARY SSHD SSHFS [--other-computer | --same-host-name]" >&2
    exit 2
}
stress=$1
sshd=$2
sshfs=$3
computer=${4:---other-computer}

skip() {
    echo "SKIPPED: $*"
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "needs root for the SSH server and the other computer's namespace"
[[ -c /dev/fuse ]] || skip "this machine has no /dev/fuse"

work=$(mktemp -d "${TMPDIR:-/tmp}/vurmalo-share.XXXXXX")
sshd_pid=
mount_pids=()
cleanup() {
    local mount pid
    for mount in "$work/a" "$work/b"; do
        if mountpoint -q "$mount" 2>/dev/null; then
            fusermount3 -u "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
        fi
    done
    for pid in "${mount_pids[@]}" $sshd_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf -- "$work"
}
trap cleanup EXIT

mkdir -p "$work/shared" "$work/a" "$work/b"
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
# The SSH server's privilege separation needs its folder, made at boot where the server runs as a
# service.
[[ -d /run/sshd ]] || mkdir -m 0755 /run/sshd

# A free port: the kernel picks one, the server takes it a moment later; a port taken meanwhile
# makes the server fail, and the next try picks another.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=
for try in 1 2 3; do
    port=$(free_port)
    cat >"$work/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
    "$sshd" -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
    sshd_pid=$!
    for _ in $(seq 50); do
        if ! kill -0 "$sshd_pid" 2>/dev/null; then
            break
        fi
        if grep -q "Server listening" "$work/sshd.log"; then
            break 2
        fi
        sleep 0.1
    done
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=
done
[[ -n $sshd_pid ]] || {
    echo "FAIL: the SSH server did not start:" >&2
    cat "$work/sshd.log" >&2
    exit 1
}

for mount in a b; do
    "$sshfs" -f -p "$port" \
        -o IdentityFile="$work/user_key",BatchMode=yes \
        -o StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,LogLevel=ERROR \
        -o dir_cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0 \
        "root@127.0.0.1:$work/shared" "$work/$mount" 2>"$work/sshfs-$mount.log" &
    mount_pids+=($!)
done
for mount in a b; do
    for _ in $(seq 100); do
        mountpoint -q "$work/$mount" && break
        sleep 0.1
    done
    mountpoint -q "$work/$mount" || {
        echo "FAIL: sshfs did not mount $mount:" >&2
        cat "$work/sshfs-$mount.log" >&2
        exit 1
    }
done
echo "the folder mounted twice over SSH on port $port"

# A lock that a game of the same name takes over wrongly spoils the list only when the two saves
# overlap, which a run of 50 saves each does not always bring about: the same name gets 100.
saves=50
[[ $computer == --same-host-name ]] && saves=100
"$stress" --processes 4 --saves "$saves" "$computer" "$work/a" "$work/b"

left=$(ls -A "$work/shared")
[[ $left == vurmalo.pont ]] || {
    echo "FAIL: the shared folder holds more than the list: $left" >&2
    exit 1
}
echo "the shared folder holds the list alone"
