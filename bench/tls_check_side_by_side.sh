#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times `orlithctl check` over explicit TLS side by side with a bare TLS
# `LIST -laR` and with the same check without TLS, on a large tree served by
# one vsftpd on 127.0.0.1 (TLS offered, not forced, data sessions reused).
#
# Usage: bench/tls_check_side_by_side.sh [--runs N] [--top N] [--sub N] [--files N]
#   --runs   repetitions of each case (default 3)
#   --top    top-level directories (default 10)
#   --sub    subdirectories in each (default 100)
#   --files  files in each subdirectory (default 100)
#
# Builds nothing: it needs build/bin/orlithctl and build/test-servers (from
# scripts/test, or scripts/fetch-test-servers build/test-servers plus a
# build; ORLITH_TEST_SERVERS_DIR names another folder), and openssl.  Runs as
# root, like the tests, because vsftpd must start as root.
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
        -h | --help) sed -n '7,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "$0: unknown argument: $1" >&2; exit 2 ;;
    esac
done

log() { printf 'tls_check_side_by_side: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

orlithctl=$root/build/bin/orlithctl
servers=${ORLITH_TEST_SERVERS_DIR:-$root/build/test-servers}
py=/usr/bin/python3   # Debian's python3: ftplib and nothing from a virtualenv
[[ -x $orlithctl ]] || die "$orlithctl is missing; build first (scripts/test --quick)"
[[ -e $servers/.complete && -f $servers/env.sh ]] ||
    die "$servers is not ready; run scripts/test --quick or scripts/fetch-test-servers $servers"
[[ $(id -u) -eq 0 ]] || die "run as root: vsftpd refuses to start as another user"
for tool in openssl timeout "$py"; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

# shellcheck source=../scripts/lib/ftp-server-configs.sh disable=SC1091 # followed under -x
. "$root/scripts/lib/ftp-server-configs.sh"

work=$(mktemp -d)
server_pid='' timed_pid=''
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

# ---- 1. The tree: sparse files, so 100 000 of them cost inodes, not blocks ----
tree=$work/tree
log "generating $((top * sub * files)) files in $((top * sub)) directories"
"$py" - "$tree" "$top" "$sub" "$files" <<'PY'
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
chmod -R a+rX "$tree"

# ---- 2. A certificate for 127.0.0.1, the only one the clients trust ----
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$work/server.key" -out "$work/server.crt" 2>/dev/null ||
    die "openssl could not make the test certificate"
chmod 0644 "$work/server.key" "$work/server.crt"

# ---- 3. vsftpd on a free loopback port, TLS offered ----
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

port=$(free_ports 101) || die "no free loopback ports"
conf=$(write_vsftpd_conf "$work/vsftpd" "$port" "$tree" $((port + 1)) $((port + 100)))
# The same server for both: TLS when asked for, data sessions reused, as vsftpd's
# own defaults for forcing it are off for anonymous sessions.
cat >>"$conf" <<CONF
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=NO
force_anon_data_ssl=NO
require_ssl_reuse=YES
rsa_cert_file=$work/server.crt
rsa_private_key_file=$work/server.key
CONF
(
    # env.sh only for the server: orlithctl and the clients keep this machine's libraries.
    # shellcheck source=/dev/null
    . "$servers/env.sh"
    exec env LD_LIBRARY_PATH="$ORLITH_FTP_LD_LIBRARY_PATH" "$ORLITH_VSFTPD" "$conf"
) </dev/null >"$work/vsftpd.out" 2>&1 &
server_pid=$!

# A bare client: log in, CWD /, one LIST -laR into a byte and line counter; with
# "tls", AUTH TLS, PBSZ 0, PROT P and a data connection that resumes the control
# connection's session, as vsftpd demands (ftplib alone does not).  Prints "BYTES LINES".
cat >"$work/bare_list.py" <<'PY'
import ftplib, ssl, sys
port, tls, cafile = int(sys.argv[1]), sys.argv[2] == "tls", sys.argv[3]

class ReusingFTP_TLS(ftplib.FTP_TLS):
    def ntransfercmd(self, cmd, rest=None):
        conn, size = ftplib.FTP.ntransfercmd(self, cmd, rest)
        if self._prot_p:
            conn = self.context.wrap_socket(conn, server_hostname=self.host,
                                            session=self.sock.session)
        return conn, size

if tls:
    context = ssl.create_default_context(cafile=cafile)
    ftp = ReusingFTP_TLS(context=context)
    ftp.connect("127.0.0.1", port, timeout=60)
    ftp.auth()
    ftp.login()
    ftp.prot_p()
else:
    ftp = ftplib.FTP()
    ftp.connect("127.0.0.1", port, timeout=60)
    ftp.login()
ftp.voidcmd("TYPE A")
ftp.cwd("/")
conn = ftp.transfercmd("LIST -laR")
if tls and not conn.session_reused:
    sys.exit("the data connection did not resume the TLS session")
buf = bytearray(1 << 16)
size = lines = 0
while True:
    got = conn.recv_into(buf)
    if not got:
        break
    size += got
    lines += buf.count(b"\n", 0, got)
if tls:
    conn.unwrap()
conn.close()
ftp.voidresp()
ftp.quit()
print(size, lines)
PY
bare_tls=("$py" "$work/bare_list.py" "$port" tls "$work/server.crt")
bare_plain=("$py" "$work/bare_list.py" "$port" plain "$work/server.crt")

for _ in $(seq 50); do
    if counts=$(timeout 600 "${bare_tls[@]}" 2>"$work/bare.err"); then break; fi
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/vsftpd.out" >&2; die "vsftpd did not start"; }
    counts=
    sleep 0.1
done
[[ -n ${counts:-} ]] || { cat "$work/bare.err" "$work/vsftpd.out" >&2; die "no TLS LIST -laR from vsftpd on 127.0.0.1:$port"; }
read -r listing_bytes listing_lines <<<"$counts"
(( listing_lines > top * sub * files )) ||
    die "LIST -laR gave $listing_lines lines, fewer than the $((top * sub * files)) files served"
log "vsftpd on 127.0.0.1:$port; LIST -laR over TLS: $listing_bytes bytes, $listing_lines lines"

# ---- 4. Orlith in a private home, trusting the certificate through SSL_CERT_FILE ----
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export SSL_CERT_FILE=$work/server.crt
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
"$orlithctl" add tls "127.0.0.1:$port" --anonymous --dir / --recursive --tls explicit >/dev/null
"$orlithctl" add plain "127.0.0.1:$port" --anonymous --dir / --recursive >/dev/null
signatures=$XDG_DATA_HOME/Orlith/Signatures

# Each check must succeed and really list the tree before its time means anything: the
# protocol log must show one more LIST -laR, and for the TLS check one more AUTH TLS.
count_in_log() { grep -c "\"$1\"" "$work/vsftpd/vsftpd.log" || true; }
for name in tls plain; do
    lists_before=$(count_in_log "LIST -laR")
    auth_before=$(count_in_log "AUTH TLS")
    out=$(timeout 600 "$orlithctl" check "$name" 2>&1) || die "orlithctl check $name failed: $out"
    (( $(count_in_log "LIST -laR") == lists_before + 1 )) || die "orlithctl check $name sent no LIST -laR: $out"
    expected_auth=$auth_before
    [[ $name == tls ]] && expected_auth=$((auth_before + 1))
    (( $(count_in_log "AUTH TLS") == expected_auth )) || die "orlithctl check $name: AUTH TLS count is off"
    log "orlithctl check $name: $(tr '\t' ' ' <<<"$out")"
done

# ---- 5. Timing, the cases taking turns so drift hits them alike ----
now_us() { local t=$EPOCHREALTIME; printf '%s' "${t/[.,]/}"; }

declare -A times=()
timed() {
    local name=$1 start end
    shift
    start=$(now_us)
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

cases=("TLS check, first" "TLS check, unchanged" "bare TLS LIST -laR"
       "check, first" "check, unchanged" "bare LIST -laR")
for round in $(seq "$runs"); do
    log "round $round of $runs"
    rm -rf -- "$signatures"
    timed "${cases[0]}" "$orlithctl" check tls
    timed "${cases[1]}" "$orlithctl" check tls
    timed "${cases[2]}" "${bare_tls[@]}"
    rm -rf -- "$signatures"
    timed "${cases[3]}" "$orlithctl" check plain
    timed "${cases[4]}" "$orlithctl" check plain
    timed "${cases[5]}" "${bare_plain[@]}"
done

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

declare -A median=()
printf '\n%s files in %s directories; LIST -laR: %s bytes, %s lines; %s runs each\n\n' \
    "$((top * sub * files))" "$((top * sub))" "$listing_bytes" "$listing_lines" "$runs"
printf '| %-22s | %8s | %7s | %7s |\n' case "median s" "min s" "max s"
printf '|%s|%s|%s|%s|\n' "------------------------" "---------:" "--------:" "--------:"
for name in "${cases[@]}"; do
    read -r med lo hi < <(stats "$name")
    median["$name"]=$med
    printf '| %-22s | %8s | %7s | %7s |\n' "$name" "$(seconds "$med")" "$(seconds "$lo")" "$(seconds "$hi")"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '\nRatios of medians (target for TLS check / bare TLS LIST: 1.5 or less):\n\n'
for pair in "0 2" "1 2" "0 3" "1 4" "2 5"; do
    read -r a b <<<"$pair"
    printf -- '- %s / %s: %s\n' "${cases[a]}" "${cases[b]}" \
        "$(ratio "${median["${cases[a]}"]}" "${median["${cases[b]}"]}")"
done
