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
# shellcheck source=lib/side-by-side.sh
. "$here/lib/side-by-side.sh"

# ---- 1. The tree: sparse files, so 100 000 of them cost inodes, not blocks ----
tree=$work/tree
log "generating $((top * sub * files)) files in $((top * sub)) directories"
sparse_tree "$tree" "$top" "$sub" "$files"

# ---- 2. A certificate for 127.0.0.1, the only one the clients trust ----
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$work/server.key" -out "$work/server.crt" 2>/dev/null ||
    die "openssl could not make the test certificate"
chmod 0644 "$work/server.key" "$work/server.crt"

# ---- 3. vsftpd on a free loopback port, TLS offered ----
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
start_vsftpd "$conf"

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

printf '\n%s files in %s directories; LIST -laR: %s bytes, %s lines; %s runs each\n\n' \
    "$((top * sub * files))" "$((top * sub))" "$listing_bytes" "$listing_lines" "$runs"
print_times "${cases[@]}"

printf '\nRatios of medians (target for TLS check / bare TLS LIST: 1.5 or less):\n\n'
for pair in "0 2" "1 2" "0 3" "1 4" "2 5"; do
    read -r a b <<<"$pair"
    printf -- '- %s / %s: %s\n' "${cases[a]}" "${cases[b]}" \
        "$(ratio "${median["${cases[a]}"]}" "${median["${cases[b]}"]}")"
done
