# Helpers of the package tests: the Debian package built from a build folder, installed into this
# system with apt and removed again when the test ends, also when it fails. Sourced after
# ../e2e/lib.sh, once TEST_WORK is set.

# build_package CPACK BUILD-DIR VERSION: the package, written into a folder of the test's own so
# that nothing it builds lands in the build folder where other tests run. Sets DEB.
build_package() {
    local cpack=$1 build=$2 version=$3
    [[ -f $build/CPackConfig.cmake ]] ||
        fail "$build holds no configured build with a package: build it first (./play, or" \
            "cmake --preset play && cmake --build --preset play)"
    "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$TEST_WORK/out" \
        >"$TEST_WORK/cpack.log" 2>&1 || { cat "$TEST_WORK/cpack.log" >&2; fail "cpack failed"; }
    local name debs
    name=vurmalo_${version}_$(dpkg --print-architecture).deb
    debs=$(cd "$TEST_WORK/out" && ls -- *.deb)
    [[ $debs == "$name" ]] || fail "expected the one package $name, cpack wrote: $debs"
    DEB=$TEST_WORK/out/$name
    note "built $name, $(stat -c %s "$DEB") bytes"
}

# AS_ROOT: how the helpers run a command as root: directly, through sudo without a password, or
# not at all ("none").
AS_ROOT=()
if [[ $(id -u) -ne 0 ]]; then
    if sudo -n true 2>/dev/null; then
        AS_ROOT=(sudo -n)
    else
        AS_ROOT=(none)
    fi
fi

apt_get() {
    "${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"
}

package_installed() {
    dpkg-query -W -f='${db:Status-Status}' vurmalo 2>/dev/null | grep -qx installed
}

# install_package: installs DEB with apt, which finds its dependencies in this release's archive.
# Package tests in other work trees of this machine wait for each other here; a package
# installed here is removed again by package_cleanup. A vurmalo package installed already fails
# the test: the test would replace it.
PACKAGE_INSTALLED_HERE=0
install_package() {
    local lock_file=/var/lock/vurmalo-package-test.lock lock
    (umask 0 && : >>"$lock_file") 2>/dev/null || true
    exec {lock}<"$lock_file"
    flock -w 600 "$lock" || fail "another package test held the lock for 10 minutes"
    ! package_installed || fail "a vurmalo package is installed on this system already" \
        "($(dpkg-query -W -f='${Version}' vurmalo)): this test would replace it; remove it first"
    PACKAGE_INSTALLED_HERE=1
    apt_get install -y "$DEB" >"$TEST_WORK/install.log" 2>&1 ||
        { cat "$TEST_WORK/install.log" >&2; fail "apt-get could not install the package"; }
    package_installed || fail "the package is not installed after apt-get install"
    note "installed with apt: $(dpkg-query -W -f='${Package} ${Version}' vurmalo)"
}

# remove_package: purges the package installed here.
remove_package() {
    apt_get purge -y vurmalo >"$TEST_WORK/purge.log" 2>&1 ||
        { cat "$TEST_WORK/purge.log" >&2; fail "apt-get could not remove the package"; }
    PACKAGE_INSTALLED_HERE=0
    ! package_installed || fail "the package is still installed after apt-get purge"
}

# package_cleanup [STATUS]: the trap on exit: the package installed here is removed, then the
# end-to-end cleanup runs, and the script ends with STATUS (by default the status it exits with).
package_cleanup() {
    local status=${1:-$?}
    if ((PACKAGE_INSTALLED_HERE)); then
        apt_get purge -y vurmalo >"$TEST_WORK/purge-on-exit.log" 2>&1 || status=1
    fi
    e2e_cleanup
    exit "$status"
}
