# Runs commands side by side, each with its output in a log of its own, and
# shows each log in turn once its command has ended, so that the outputs do
# not mix. Sourced by the scripts that run several slow parts at once:
#   beside NAME COMMAND...  starts COMMAND in the background
#   each_beside CALLBACK    waits for each in the order started, shows
#                           "--- NAME" and its output, then calls
#                           CALLBACK NAME STATUS SECONDS
beside_logs="$(mktemp -d)"
trap 'rm -rf "$beside_logs"' EXIT
beside_names=()

beside() {
    local log="$beside_logs/${#beside_names[@]}"
    beside_names+=("$1")
    shift
    (
        started=$(date +%s)
        "$@" && status=0 || status=$?
        echo $(($(date +%s) - started)) >"$log.seconds"
        exit $status
    ) >"$log" 2>&1 &
    echo $! >"$log.pid"
}

# The callback sets its caller's variables: no local here shares their names.
each_beside() {
    local beside_index beside_log beside_status
    for beside_index in "${!beside_names[@]}"; do
        beside_log="$beside_logs/$beside_index"
        wait "$(cat "$beside_log.pid")" && beside_status=0 || beside_status=$?
        echo "--- ${beside_names[$beside_index]}"
        cat "$beside_log"
        "$1" "${beside_names[$beside_index]}" "$beside_status" "$(cat "$beside_log.seconds")"
    done
    beside_names=()
}
