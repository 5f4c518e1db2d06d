#!/usr/bin/env bash
# Times orlith's start with 1 000 connections side by side with a bare Qt Widgets program
# (a main window and a tray icon), both watched from outside on a virtual X display with a
# tray host, and reads the resident memory of both once they have idled.
#
# Usage: bench/startup_side_by_side.sh [--runs N] [--connections N]
#   --runs         starts of each program (default 5)
#   --connections  connections in orlith's store (default 1000)
#
# Builds nothing: it needs build/bin/orlith, orlithctl, bare_qt_program and startup_probe
# (cmake --build build --target orlith orlithctl bare_qt_program startup_probe).
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "$here/.." && pwd)/build/bin

runs=5 connections=1000
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs | --connections)
            [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || { echo "$0: $1 needs a positive number" >&2; exit 2; }
            declare "${1#--}=$2"
            shift 2
            ;;
        -h | --help) sed -n '6,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "$0: unknown argument: $1" >&2; exit 2 ;;
    esac
done

log() { printf 'startup_side_by_side: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }
for program in orlith orlithctl bare_qt_program startup_probe; do
    [[ -x $bin/$program ]] || die "$bin/$program is missing; build it first"
done
for tool in Xvfb trayer xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A home of its own with the connections, imported in one go; the window shows at start.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for ((i = 0; i < connections; ++i)); do
    # name host user password directory recursive initial-add, 7 alert and notify flags,
    # sound file, run program, program, filter mode, two list files, 2 leave-outs, monitored
    printf 'Connection %d\tftp%d.example.org:2121\tuser%d\tpassword-%d\t/pub/%d\t1\t1\t1\t1\t1\t1\t1\t1\t0\t\t0\t\t0\t\t\t0\t0\t0\n' \
        "$i" $((i % 97)) "$i" "$i" "$i"
done >"$work/connections.txt"
"$bin/orlithctl" import "$work/connections.txt" >/dev/null || die "the import failed"
[[ $("$bin/orlithctl" list | wc -l) -eq $connections ]] || die "the store holds the wrong count"
"$bin/orlithctl" prefs StartMinimized=0 >/dev/null

# Xvfb picks a free display itself and names it on the pipe.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -br -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 30 -u "$display_fd" number || die "Xvfb did not start within 30 s"
display=:$number
export DISPLAY=$display
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool search --name '^panel$' >/dev/null 2>&1 && break; sleep 0.1; done
log "$connections connections; Xvfb on $display with trayer; $runs runs each"

# The splash's top-left pixel is its frame; the bare window is filled with the page colour.
probe_orlith=("$bin/startup_probe" --painted 015E92 --main-width 600 -- "$bin/orlith")
probe_bare=("$bin/startup_probe" --painted F5FBFE --main-width 600 -- "$bin/bare_qt_program")
# now_us: wall clock in microseconds (EPOCHREALTIME, whatever the decimal mark).
now_us() { local t=$EPOCHREALTIME; printf '%s' "${t/[.,]/}"; }
declare -A values=()
record() { # record PREFIX "KEY=VALUE ..."
    local pair
    for pair in $2; do values["$1 ${pair%%=*}"]+="${pair#*=} "; done
}
for round in $(seq "$runs"); do
    log "round $round of $runs"
    line=$(timeout 120 "${probe_orlith[@]}") || die "orlith did not start"
    record orlith "$line"
    line=$(timeout 120 "${probe_bare[@]}") || die "the bare Qt program did not start"
    record bare "$line"
    # The engine loading the same store without a window, hidden behind the splash in orlith.
    start=$(now_us)
    timeout 120 "$bin/orlithctl" list >/dev/null || die "orlithctl list failed"
    record orlith "load_ms=$((($(now_us) - start) / 1000))"
done

# The lists are space-separated numbers.
# shellcheck disable=SC2086
median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# shellcheck disable=SC2086
range() { printf '%s\n' $1 | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.0f - %.0f", lo, hi }'; }
row() { # row LABEL KEY
    local o b
    o=$(median "${values[orlith $2]}") b=$(median "${values[bare $2]}")
    printf '| %-48s | %-24s | %-24s |\n' "$1" \
        "$(printf '%.0f (%s)' "$o" "$(range "${values[orlith $2]}")")" \
        "$(printf '%.0f (%s)' "$b" "$(range "${values[bare $2]}")")"
}
hold=3200
printf '\n| %-48s | %-24s | %-24s |\n' "median (range), $runs runs" orlith "bare Qt"
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..50})" "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..26})"
row "start to first window mapped, ms" first_mapped_ms
row "start to first window painted, ms" first_painted_ms
row "start to main window mapped, ms" main_mapped_ms
values[orlith less_hold]=$(for v in ${values[orlith main_mapped_ms]}; do awk -v v="$v" -v h="$hold" 'BEGIN { print v - h }'; done)
values[bare less_hold]=${values[bare main_mapped_ms]}
row "main window mapped less the ${hold} ms hold, ms" less_hold
row "resident memory 3 s after the window, KiB" rss_kib
printf '\norlithctl list (a process that opens the store and loads the %s connections): %s ms (%s)\n' \
    "$connections" "$(median "${values[orlith load_ms]}")" "$(range "${values[orlith load_ms]}")"
