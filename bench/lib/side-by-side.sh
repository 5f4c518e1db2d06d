# shellcheck shell=bash
# What the check benchmarks share: a tree of sparse files, free loopback ports, one vsftpd
# in the background, and wall-clock timing with medians. Sourced once the caller has set
# work (its temporary folder, removed at exit), servers (the unpacked test servers) and py
# (a python3), and defined log and die.
# shellcheck disable=SC2154 # work, servers and py are the caller's

server_pid='' timed_pid=''

# End a timed run still going, vsftpd's sessions and listener, and the work folder.
cleanup() {
    if [[ -n $timed_pid ]]; then
        kill "$timed_pid" 2>/dev/null || true
        wait "$timed_pid" 2>/dev/null || true
    fi
    if [[ -n $server_pid ]]; then
        # vsftpd forks a process per session; end any still open, then the listener.
        local child
        for child in $(ps -o pid= --ppid "$server_pid" 2>/dev/null); do
            kill "$child" 2>/dev/null || true
        done
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# vsftpd drops to `daemon`, which must reach the tree through the temp dir.
chmod 0755 "$work"

# sparse_tree DIR TOP SUB FILES: TOP x SUB directories of FILES sparse files each, so
# 100 000 of them cost inodes, not blocks.
sparse_tree() {
    "$py" - "$@" <<'PY'
import os, sys
tree, top, sub, files = sys.argv[1], *map(int, sys.argv[2:])
sizes = (0, 17, 512, 4096, 65536)   # a few sizes, so listing lines differ
for t in range(top):
    for s in range(sub):
        d = os.path.join(tree, f"d{t:02}", f"s{s:03}")
        os.makedirs(d)
        for f in range(files):
            fd = os.open(os.path.join(d, f"file{f:03}.dat"), os.O_WRONLY | os.O_CREAT, 0o644)
            os.ftruncate(fd, sizes[(t + s + f) % len(sizes)])
            os.close(fd)
PY
    chmod -R a+rX "$1"
}

# free_ports N: the first of N free consecutive loopback ports
free_ports() {
    "$py" - "$1" <<'PY'
import random, socket, sys
n = int(sys.argv[1])
for _ in range(200):
    base = random.randrange(20000, 60000 - n)
    socks = []
    try:
        for p in range(base, base + n):
            s = socket.socket(); s.bind(("127.0.0.1", p)); socks.append(s)
        print(base); sys.exit(0)
    except OSError:
        pass
    finally:
        for s in socks: s.close()
sys.exit(1)
PY
}

# start_vsftpd CONF: vsftpd in the background (server_pid), its output in work/vsftpd.out
start_vsftpd() {
    (
        # env.sh only for the server: orlithctl and the clients keep this machine's libraries.
        # shellcheck source=/dev/null
        . "$servers/env.sh"
        exec env LD_LIBRARY_PATH="$ORLITH_FTP_LD_LIBRARY_PATH" "$ORLITH_VSFTPD" "$1"
    ) </dev/null >"$work/vsftpd.out" 2>&1 &
    server_pid=$!
}

# now_us: wall clock in microseconds (EPOCHREALTIME, whatever the decimal mark).
now_us() { local t=$EPOCHREALTIME; printf '%s' "${t/[.,]/}"; }

declare -A times=()
# timed CASE CMD...: run CMD once (bounded), add its wall time to CASE.
timed() {
    local name=$1 start end
    shift
    start=$(now_us)
    # In the background and waited for, so a signal need not wait for it to end.
    timeout 600 "$@" </dev/null >"$work/last.out" 2>&1 &
    timed_pid=$!
    if ! wait "$timed_pid"; then
        cat "$work/last.out" >&2
        die "$name failed"
    fi
    end=$(now_us)
    timed_pid=
    [[ -n ${ORLITH_BENCH_SHOW:-} ]] && log "$name: $(tr '\t\n' '  ' <"$work/last.out")"
    times["$name"]+="$((end - start)) "
}

# stats CASE: "MEDIAN MIN MAX" in microseconds
stats() {
    local -a sorted
    # shellcheck disable=SC2086 # the list is space-separated numbers
    mapfile -t sorted < <(printf '%s\n' ${times["$1"]} | sort -n)
    local n=${#sorted[@]} median
    if (( n % 2 )); then median=${sorted[n / 2]}
    else median=$(( (sorted[n / 2 - 1] + sorted[n / 2]) / 2 )); fi
    printf '%s %s %s\n' "$median" "${sorted[0]}" "${sorted[n - 1]}"
}

seconds() { printf '%d.%03d' $(($1 / 1000000)) $(($1 % 1000000 / 1000)); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

declare -A median=()
# print_times CASE...: a table of each case's median, minimum and maximum; fills median[].
print_times() {
    local width=4 name med lo hi
    for name in "$@"; do (( ${#name} > width )) && width=${#name}; done
    printf "| %-${width}s | %8s | %7s | %7s |\n" case "median s" "min s" "max s"
    printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' $(seq $((width + 2))))" "---------:" "--------:" "--------:"
    for name in "$@"; do
        read -r med lo hi < <(stats "$name")
        median["$name"]=$med
        printf "| %-${width}s | %8s | %7s | %7s |\n" "$name" "$(seconds "$med")" "$(seconds "$lo")" "$(seconds "$hi")"
    done
}
