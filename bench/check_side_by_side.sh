#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times `orlithctl check` side by side with a bare `LIST -laR` and with lftp
# on a large tree served by vsftpd on 127.0.0.1.
#
# Usage: bench/check_side_by_side.sh [--runs N] [--top N] [--sub N] [--files N]
#   --runs   repetitions of each case (default 3)
#   --top    top-level directories (default 10)
#   --sub    subdirectories in each (default 100)
#   --files  files in each subdirectory (default 100)
#
# Builds nothing: it needs build/bin/orlithctl and build/test-servers (from
# scripts/test, or scripts/fetch-test-servers build/test-servers plus a
# build).  Runs as root, like the tests, because vsftpd must start as root.
set -euo pipefail
export LC_ALL=C   # a dot in EPOCHREALTIME and in awk's numbers

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

runs=3 top=10 sub=100 files=100
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs | --top | --sub | --files)
            [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || { echo "$0: $1 needs a positive number" >&2; exit 2; }
            declare "${1#--}=$2"
            shift 2
            ;;
        -h | --help) sed -n '6,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "$0: unknown argument: $1" >&2; exit 2 ;;
    esac
done

log() { printf 'check_side_by_side: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

orlithctl=$root/build/bin/orlithctl
servers=$root/build/test-servers
py=/usr/bin/python3   # Debian's python3: ftplib and nothing from a virtualenv
[[ -x $orlithctl ]] || die "$orlithctl is missing; build first (scripts/test --quick)"
[[ -e $servers/.complete && -f $servers/env.sh ]] ||
    die "$servers is not ready; run scripts/test --quick or scripts/fetch-test-servers $servers"
[[ $(id -u) -eq 0 ]] || die "run as root: vsftpd refuses to start as another user"
for tool in lftp timeout "$py"; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

# shellcheck source=../scripts/lib/ftp-server-configs.sh disable=SC1091 # followed under -x
. "$root/scripts/lib/ftp-server-configs.sh"

work=$(mktemp -d)
# shellcheck source=lib/side-by-side.sh
. "$here/lib/side-by-side.sh"

# ---- 1. The tree: sparse files, so 100 000 of them cost inodes, not blocks ----
tree=$work/tree
log "generating $((top * sub * files)) files in $((top * sub)) directories"
gen_start=$EPOCHREALTIME
sparse_tree "$tree" "$top" "$sub" "$files"
log "tree ready in $(awk -v a="$gen_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"

# ---- 2. vsftpd on a free loopback port ----
# lftp opens a data connection per directory; a wide passive range keeps it
# from waiting on ports still in TIME_WAIT.
port=$(free_ports 101) || die "no free loopback ports"
write_vsftpd_conf "$work/vsftpd" "$port" "$tree" $((port + 1)) $((port + 100)) >/dev/null
start_vsftpd "$work/vsftpd/vsftpd.conf"

# A bare client: the same steps as a check, minus parsing.
bare_list=("$py" "$here/lib/bare_list.py" "$port")

# The server may still be starting.
for _ in $(seq 50); do
    if counts=$(timeout 600 "${bare_list[@]}" 2>/dev/null); then break; fi
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/vsftpd.out" >&2; die "vsftpd did not start"; }
    counts=
    sleep 0.1
done
[[ -n ${counts:-} ]] || { cat "$work/vsftpd.out" >&2; die "vsftpd does not answer on 127.0.0.1:$port"; }
read -r listing_bytes listing_lines <<<"$counts"
(( listing_lines > top * sub * files )) ||
    die "LIST -laR gave $listing_lines lines, fewer than the $((top * sub * files)) files served"
log "vsftpd on 127.0.0.1:$port; LIST -laR: $listing_bytes bytes, $listing_lines lines"

# ---- 3. Orlith and lftp in a private home ----
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
"$orlithctl" add bench "127.0.0.1:$port" --anonymous --dir / --recursive >/dev/null
signatures=$XDG_DATA_HOME/Orlith/Signatures

lftp_settings="set cmd:fail-exit yes; set net:max-retries 1; set net:timeout 60"
lftp_url=ftp://127.0.0.1:$port
lftp_tree=(lftp -e "$lftp_settings; find -l / > /dev/null; quit" "$lftp_url")

# lftp lists directory by directory (vsftpd has no MLSD); make sure that reaches every file once.
lftp_lines=$(timeout 600 lftp -e "$lftp_settings; find -l /; quit" "$lftp_url" </dev/null | wc -l)
(( lftp_lines >= top * sub * files )) ||
    die "lftp listed $lftp_lines lines, fewer than the $((top * sub * files)) files served"
log "lftp find -l: $lftp_lines lines"

# The check must succeed, and really list the tree, before its time means
# anything: vsftpd's protocol log must show one more LIST -laR.
list_commands() { grep -c '"LIST -laR"' "$work/vsftpd/vsftpd.log" || true; }
lists_before=$(list_commands)
if ! out=$(timeout 600 "$orlithctl" check bench 2>&1); then
    die "orlithctl check bench failed against vsftpd: $out"
fi
(( $(list_commands) == lists_before + 1 )) || die "orlithctl check bench sent no LIST -laR: $out"
log "orlithctl check bench: $(tr '\t' ' ' <<<"$out")"

# ---- 4. Timing, the cases taking turns so drift hits them alike ----
# The last case is no listing: what starting python3 and importing ftplib
# alone cost, the part of "bare LIST -laR" that is not the server's.
cases=("check, first" "check, unchanged" "bare LIST -laR" "lftp find -l" "python3 ftplib start")
for round in $(seq "$runs"); do
    log "round $round of $runs"
    rm -rf -- "$signatures"
    timed "${cases[0]}" "$orlithctl" check bench
    timed "${cases[1]}" "$orlithctl" check bench
    timed "${cases[2]}" "${bare_list[@]}"
    timed "${cases[3]}" "${lftp_tree[@]}"
    timed "${cases[4]}" "$py" -c "import ftplib"
done

printf '\n%s files in %s directories; LIST -laR: %s bytes, %s lines; %s runs each\n\n' \
    "$((top * sub * files))" "$((top * sub))" "$listing_bytes" "$listing_lines" "$runs"
print_times "${cases[@]}"

printf '\nRatios of medians (target for check / bare LIST: 1.5 or less):\n\n'
for name in "${cases[0]}" "${cases[1]}"; do
    printf -- '- %s / bare LIST -laR: %s\n' "$name" "$(ratio "${median["$name"]}" "${median[${cases[2]}]}")"
    printf -- '- %s / lftp find -l: %s\n' "$name" "$(ratio "${median["$name"]}" "${median[${cases[3]}]}")"
done
