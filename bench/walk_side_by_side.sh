#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the walk of a tree (one LIST -la per directory over one control
# connection, as a check that walks runs it) side by side with a bare script
# that sends one LIST -la per directory over one connection, and with lftp's
# `find -l`, on each of Debian's FTP servers on 127.0.0.1.
#
# Usage: bench/walk_side_by_side.sh [--runs N] [--fanout N] [--files N] [--servers LIST]
#   --runs     repetitions of each case (default 3)
#   --fanout   subdirectories of each directory, three levels deep (default 10:
#              1 + 10 + 100 + 1000 = 1111 directories)
#   --files    files in each directory of the lowest level (default 100)
#   --servers  comma-separated, of pyftpdlib,proftpd,pureftpd,vsftpd
#              (default pyftpdlib,proftpd,pureftpd)
#
# Builds nothing: it needs build/bin/tree_walk_bench and build/test-servers
# (from scripts/test, or scripts/fetch-test-servers build/test-servers plus a
# build; ORLITH_TEST_SERVERS_DIR names another such folder). Runs as root, like the tests: the servers drop to `daemon`.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

runs=3 fanout=10 files=100 servers=pyftpdlib,proftpd,pureftpd
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs | --fanout | --files)
            [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || { echo "$0: $1 needs a positive number" >&2; exit 2; }
            declare "${1#--}=$2"
            shift 2
            ;;
        --servers)
            [[ $# -ge 2 && $2 =~ ^(pyftpdlib|proftpd|pureftpd|vsftpd)(,(pyftpdlib|proftpd|pureftpd|vsftpd))*$ ]] ||
                { echo "$0: --servers takes pyftpdlib, proftpd, pureftpd or vsftpd, comma-separated" >&2; exit 2; }
            servers=$2
            shift 2
            ;;
        -h | --help) sed -n '7,15s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "$0: unknown argument: $1" >&2; exit 2 ;;
    esac
done

log() { printf 'walk_side_by_side: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

walker=$root/build/bin/tree_walk_bench
test_servers=${ORLITH_TEST_SERVERS_DIR:-$root/build/test-servers}
py=/usr/bin/python3
[[ -x $walker ]] || die "$walker is missing; build it (cmake --build build --target tree_walk_bench)"
[[ -e $test_servers/.complete && -f $test_servers/env.sh ]] ||
    die "$test_servers is not ready; run scripts/test --quick or scripts/fetch-test-servers $test_servers"
[[ $(id -u) -eq 0 ]] || die "run as root: the servers drop to an unprivileged user"
for tool in lftp timeout "$py"; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

# shellcheck source=../scripts/lib/ftp-server-configs.sh disable=SC1091
. "$root/scripts/lib/ftp-server-configs.sh"
# shellcheck source=lib/fanout-tree.sh
. "$here/lib/fanout-tree.sh"
# shellcheck source=/dev/null
. "$test_servers/env.sh"

work=$(mktemp -d)
server_pid=''
stop_server() {
    if [[ -n $server_pid ]]; then
        # Servers fork per session and pure-ftpd runs under unshare: end the whole group.
        kill -- "-$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    server_pid=''
}
trap 'stop_server; rm -rf -- "$work"' EXIT
trap 'exit 130' INT TERM
chmod 0755 "$work"

# ---- 1. The tree: sparse files, three levels of fanout directories ----
tree=$work/tree
fanout_tree "$py" "$tree" "$fanout" "$files"
directories=$((1 + fanout + fanout * fanout + fanout * fanout * fanout))
total_files=$((fanout * fanout * fanout * files))
log "tree: $total_files files in $directories directories"

# The bare client: one connection, one LIST -la per directory (with the path where the
# server takes one, else after CWD), subdirectories found in each listing's 'd' lines.
cat >"$work/bare_walk.py" <<'PY'
import ftplib, sys
ftp = ftplib.FTP()
ftp.connect("127.0.0.1", int(sys.argv[1]), timeout=60)
ftp.login()
ftp.voidcmd("TYPE A")
with_path = True
try:
    ftp.retrlines("LIST -la /", lambda line: None)
except ftplib.error_perm:
    with_path = False
pending, lines = ["/"], 0
while pending:
    path = pending.pop()
    found = []
    def take(line):
        found.append(line)
    if with_path:
        ftp.retrlines("LIST -la " + path, take)
    else:
        ftp.cwd(path)
        ftp.retrlines("LIST -la", take)
    lines += len(found)
    for line in found:
        if line.startswith("d"):
            name = line.split(None, 8)[-1]
            if name not in (".", ".."):
                pending.append(path.rstrip("/") + "/" + name)
ftp.quit()
print(lines)
PY

free_port() {
    "$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_server() {
    local kind=$1 dir=$work/$1
    port=$(free_port)
    local pmin=$((port % 20000 + 30000)) cmd=()
    local pmax=$((pmin + 100))
    mkdir -p "$dir"
    case $kind in
        pyftpdlib) mapfile -t cmd < <(pyftpdlib_command "$port" "$tree" "$pmin" "$pmax") ;;
        proftpd)
            write_proftpd_conf "$dir" "$port" "$tree" "$pmin" "$pmax" >/dev/null
            cmd=("$ORLITH_PROFTPD" -n -q -c "$dir/proftpd.conf")
            ;;
        pureftpd)
            mapfile -t cmd < <(ORLITH_FTP_RUN_USER=daemon pureftpd_command "$dir" "$port" "$tree" "$pmin" "$pmax")
            ;;
        vsftpd)
            write_vsftpd_conf "$dir" "$port" "$tree" "$pmin" "$pmax" >/dev/null
            cmd=("$ORLITH_VSFTPD" "$dir/vsftpd.conf")
            ;;
    esac
    if [[ $kind == pyftpdlib ]]; then
        setsid "${cmd[@]}" </dev/null >"$dir/out" 2>&1 &
    else
        setsid env LD_LIBRARY_PATH="$ORLITH_FTP_LD_LIBRARY_PATH" "${cmd[@]}" </dev/null >"$dir/out" 2>&1 &
    fi
    server_pid=$!
    for _ in $(seq 100); do
        if "$py" -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    cat "$dir/out" >&2
    die "$kind did not start"
}

now_us() { local t=$EPOCHREALTIME; printf '%s' "${t/[.,]/}"; }
# timed CMD...: prints the wall microseconds of one bounded run of CMD
timed() {
    local start end
    start=$(now_us)
    timeout 900 "$@" </dev/null >"$work/last.out" 2>&1 || { cat "$work/last.out" >&2; die "$* failed"; }
    end=$(now_us)
    printf '%s\n' $((end - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
seconds() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

lftp_settings="set cmd:fail-exit yes; set net:max-retries 1; set net:timeout 60; set ftp:use-mlsd no"

printf '\n%s files in %s directories; medians of %s runs, wall seconds\n\n' "$total_files" "$directories" "$runs"
printf '| server | walk | bare LIST -la per directory | lftp find -l | walk / bare | walk / lftp |\n'
printf '|---|---:|---:|---:|---:|---:|\n'
IFS=, read -ra kinds <<<"$servers"
for kind in "${kinds[@]}"; do
    start_server "$kind"
    # Each must see the whole tree before its time means anything.
    walked=$(timeout 900 "$walker" "127.0.0.1:$port" / | awk '{ print $2 }') || die "the walk failed on $kind"
    bare=$(timeout 900 "$py" "$work/bare_walk.py" "$port") || die "the bare script failed on $kind"
    found=$(timeout 900 lftp -e "$lftp_settings; find -l /; quit" "ftp://127.0.0.1:$port" </dev/null | wc -l)
    (( walked > total_files && bare > total_files && found >= total_files )) ||
        die "$kind: the walk saw $walked lines, the bare script $bare, lftp $found"
    log "$kind on 127.0.0.1:$port: walk $walked lines, bare $bare, lftp $found"
    walk_t=() bare_t=() lftp_t=()
    for _ in $(seq "$runs"); do
        walk_t+=("$(timed "$walker" "127.0.0.1:$port" /)")
        bare_t+=("$(timed "$py" "$work/bare_walk.py" "$port")")
        lftp_t+=("$(timed lftp -e "$lftp_settings; find -l / > /dev/null; quit" "ftp://127.0.0.1:$port")")
    done
    w=$(printf '%s\n' "${walk_t[@]}" | median)
    b=$(printf '%s\n' "${bare_t[@]}" | median)
    l=$(printf '%s\n' "${lftp_t[@]}" | median)
    printf '| %s | %s | %s | %s | %s | %s |\n' "$kind" "$(seconds "$w")" "$(seconds "$b")" \
        "$(seconds "$l")" "$(ratio "$w" "$b")" "$(ratio "$w" "$l")"
    stop_server
done
