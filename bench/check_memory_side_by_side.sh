#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A check of a million-entry listing: its peak memory against the listing's size, and its
# time beyond a bare fetch of the same listing against `LC_ALL=C sort --parallel=1` of
# the listing's text. The first check stores the snapshot; the second finds 1 % of the
# files changed. The listing comes from the scripted test server, so no tree is needed.
#
# Usage: bench/check_memory_side_by_side.sh [--runs N] [--directories N] [--files N] [--orlithctl PATH]
#   --runs         repetitions of each case (default 3)
#   --directories  directories in the listing (default 1000)
#   --files        files in each directory (default 1000)
#   --orlithctl    the program to measure (default build/bin/orlithctl)
set -euo pipefail
export LC_ALL=C   # a dot in EPOCHREALTIME and in awk's numbers

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

runs=3 directories=1000 files=1000 orlithctl=$root/build/bin/orlithctl
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs | --directories | --files)
            [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || { echo "$0: $1 needs a positive number" >&2; exit 2; }
            declare "${1#--}=$2"
            shift 2
            ;;
        --orlithctl) [[ $# -ge 2 ]] || { echo "$0: --orlithctl needs a path" >&2; exit 2; }; orlithctl=$2; shift 2 ;;
        -h | --help) sed -n '8,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "$0: unknown argument: $1" >&2; exit 2 ;;
    esac
done

log() { printf 'check_memory_side_by_side: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

py=/usr/bin/python3
[[ -x $orlithctl ]] || die "$orlithctl is missing; build first"
for tool in /usr/bin/time timeout sort "$py"; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

work=$(mktemp -d)
# shellcheck disable=SC2034 # the lib's vsftpd helpers are not used here
servers=''
# shellcheck source=lib/side-by-side.sh
. "$here/lib/side-by-side.sh"

# ---- 1. The listings, in vsftpd's "-laR" form ----
"$py" - "$work" "$directories" "$files" <<'PY'
import sys
work, directories, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for name, changed in (("first.txt", False), ("changed.txt", True)):
    with open(f"{work}/{name}", "w", newline="") as out:
        out.write(".:\r\n")
        for d in range(directories):
            out.write(f"drwxr-xr-x    2 1000     1000         4096 Mar 03  2025 dir{d:04}\r\n")
        for d in range(directories):
            out.write(f"\r\n./dir{d:04}:\r\n")
            out.writelines(
                f"-rw-r--r--    1 1000     1000     {1000 + f * 7 + (changed and f % 100 == 0):8} "
                f"Nov 20 10:30 file-{f:04}.dat\r\n" for f in range(files))
PY
listing_bytes=$(stat -c %s "$work/changed.txt")
cp "$work/first.txt" "$work/listing.txt"

# ---- 2. The scripted server, reading the listing file again at every LIST ----
"$py" "$root/tests/ftp/scripted_ftp_server.py" --port 0 --scenario default \
    --listing-file "$work/listing.txt" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do [[ -s $work/server.out ]] && break; sleep 0.1; done
port=$(head -n 1 "$work/server.out")
[[ $port =~ ^[0-9]+$ ]] || { cat "$work/server.out" >&2; die "the scripted server did not start"; }
bare_list=("$py" "$here/lib/bare_list.py" "$port")

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
"$orlithctl" add bench "127.0.0.1:$port" --anonymous --recursive >/dev/null
signatures=$XDG_DATA_HOME/Orlith/Signatures

declare -A peaks=()
# measured CASE CMD...: timed, with the peak resident size (KiB) added to CASE.
measured() {
    local name=$1
    shift
    timed "$name" /usr/bin/time -f %M -o "$work/peak" "$@"
    peaks["$name"]+="$(cat "$work/peak") "
}
# shellcheck disable=SC2086 # the list is space-separated numbers
max_peak() { printf '%s\n' ${peaks["$1"]} | sort -n | tail -n 1; }

# ---- 3. The cases taking turns, so drift on the machine hits them alike ----
cases=("check, first" "check, second (1 % changed)" "bare fetch" "sort --parallel=1")
for round in $(seq "$runs"); do
    log "round $round of $runs"
    cp "$work/first.txt" "$work/listing.txt"
    rm -rf -- "$signatures" "$XDG_DATA_HOME/Orlith/Events"
    measured "${cases[0]}" "$orlithctl" check bench
    cp "$work/changed.txt" "$work/listing.txt"
    measured "${cases[1]}" "$orlithctl" check bench
    grep -q "^OK.	0	$((directories * files / 100))	0" "$work/last.out" ||
        die "the second check did not find the changed files: $(cat "$work/last.out")"
    timed "${cases[2]}" "${bare_list[@]}"
    timed "${cases[3]}" sort --parallel=1 -o /dev/null "$work/changed.txt"
done

printf '\n%s entries; listing: %s bytes; %s runs each\n\n' \
    "$((directories * (files + 1)))" "$listing_bytes" "$runs"
print_times "${cases[@]}"
printf '\n'
for name in "${cases[0]}" "${cases[1]}"; do
    peak=$(max_peak "$name")
    printf -- '- %s: peak %s MiB = %s x the listing; (check - bare fetch) / sort = %s\n' \
        "$name" "$((peak / 1024))" "$(ratio "$((peak * 1024))" "$listing_bytes")" \
        "$(ratio "$((median["$name"] - median["${cases[2]}"]))" "${median[${cases[3]}]}")"
done
