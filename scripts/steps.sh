# Steps of ./play and ./check: each prints one line, "what… done (time)", and writes the output
# of its commands to a log of its own. A failing step prints the end of its log and stops the
# script. Sourced; STEP_LOGS names the folder of the logs.

STEP_LOGS=${STEP_LOGS:-build/logs}

# step_time SECONDS: "12 s" or "3 min 4 s".
step_time() {
    local s=$1
    if ((s < 60)); then
        printf '%d s' "$s"
    else
        printf '%d min %d s' $((s / 60)) $((s % 60))
    fi
}

# step_failed LOG MESSAGE: says what failed with the end of the log, and stops.
step_failed() {
    local log=$1
    shift
    printf '%s\n' "$*"
    if [[ -s $log ]]; then
        printf -- '--- the end of %s:\n' "$log"
        tail -n 40 -- "$log"
        printf -- '---\n'
    fi
    exit 1
}

# step NAME WHAT COMMAND...: runs the command with its output in $STEP_LOGS/NAME.log.
step() {
    local name=$1 what=$2
    shift 2
    local log=$STEP_LOGS/$name.log started=$SECONDS
    mkdir -p -- "$STEP_LOGS"
    printf '%s… ' "$what"
    if "$@" >"$log" 2>&1; then
        printf 'done (%s)\n' "$(step_time $((SECONDS - started)))"
    else
        step_failed "$log" "failed"
    fi
}

# step_cmake_warnings LOG: a configuration that warned fails, with the warnings shown, so that
# nothing a warning says (a missing package, a dropped feature) goes unseen.
step_cmake_warnings() {
    local log=$1
    if grep -q -E '^CMake (Deprecation )?Warning' -- "$log"; then
        printf 'CMake warned:\n'
        # Each warning is a block that ends at the next empty line after its text.
        awk '/^CMake (Deprecation )?Warning/ {show = 1} show {print} show && /^$/ && ++blank == 2 \
            {show = 0; blank = 0}' "$log"
        printf 'whole log: %s\n' "$log"
        exit 1
    fi
}
