#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the SFTP walk and a whole `orlithctl check` of an SFTP connection side by side with
# a bare libssh walk (the floor), `rclone lsjson -R` and lftp's `find -l`, all against a
# private sshd on 127.0.0.1 serving one tree.
#
# Usage: bench/sftp_walk_side_by_side.sh [--runs N] [--fanout N] [--files N]
#   --runs     repetitions of each case, taking turns (default 3)
#   --fanout   subdirectories of each directory, three levels deep (default 10:
#              1 + 10 + 100 + 1000 = 1111 directories)
#   --files    files in each directory of the lowest level (default 100)
#
# Builds nothing: it needs build/bin/{sftp_walk_bench,bare_sftp_walk,orlithctl}, and
# openssh-server, lftp and rclone installed. It reads no ~/.ssh, ssh or rclone
# configuration: keys, known_hosts, the Orlith home and rclone's config live in a temp dir.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

runs=3 fanout=10 files=100
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs | --fanout | --files)
            [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || { echo "$0: $1 needs a positive number" >&2; exit 2; }
            declare "${1#--}=$2"
            shift 2
            ;;
        -h | --help) sed -n '7,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "$0: unknown argument: $1" >&2; exit 2 ;;
    esac
done

log() { printf 'sftp_walk_side_by_side: %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

walker=$root/build/bin/sftp_walk_bench
bare=$root/build/bin/bare_sftp_walk
orlithctl=$root/build/bin/orlithctl
py=/usr/bin/python3
sshd=/usr/sbin/sshd
for program in "$walker" "$bare" "$orlithctl"; do
    [[ -x $program ]] || die "$program is missing; build it (cmake --build build --target ${program##*/})"
done
for tool in "$sshd" /usr/lib/openssh/sftp-server ssh ssh-keygen lftp rclone timeout "$py"; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

work=$(mktemp -d)
# shellcheck source=lib/side-by-side.sh
. "$here/lib/side-by-side.sh"
# shellcheck source=lib/fanout-tree.sh
. "$here/lib/fanout-tree.sh"
# No agent: every client logs in with the one key made here.
unset SSH_AUTH_SOCK

# ---- 1. The tree ----
tree=$work/tree
fanout_tree "$py" "$tree" "$fanout" "$files"
directories=$((1 + fanout + fanout * fanout + fanout * fanout * fanout))
total_files=$((fanout * fanout * fanout * files))
log "tree: $total_files files in $directories directories"

# ---- 2. A private sshd: its own config, host key and user key ----
user=$(id -un)
ssh-keygen -q -t ed25519 -N '' -C '' -f "$work/host_key" </dev/null
ssh-keygen -q -t ed25519 -N '' -C '' -f "$work/user_key" </dev/null
cp "$work/user_key.pub" "$work/authorized_keys"
read -r port _ < <(free_ports 1) || die "no free loopback port"
cat >"$work/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile none
AuthorizedKeysFile $work/authorized_keys
StrictModes no
UsePAM no
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
AllowUsers $user
Subsystem sftp /usr/lib/openssh/sftp-server
LogLevel ERROR
CONF
# sshd will not start without its privilege separation folder.
[[ $(id -u) -ne 0 ]] || mkdir -p /run/sshd
"$sshd" -D -e -f "$work/sshd_config" </dev/null >"$work/sshd.out" 2>&1 &
server_pid=$!
listening() { "$py" -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; }
for _ in $(seq 100); do
    listening && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
listening || { cat "$work/sshd.out" >&2; die "sshd did not start"; }
known_hosts=$work/known_hosts
printf '[127.0.0.1]:%s %s\n' "$port" "$(cat "$work/host_key.pub")" >"$known_hosts"
fingerprint=$(ssh-keygen -l -E sha256 -f "$work/host_key.pub" | awk '{ print $2 }')
log "sshd on 127.0.0.1:$port, host key $fingerprint"

# ---- 3. Each client, in a private home ----
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
"$orlithctl" add bench "127.0.0.1:$port" --protocol sftp --user "$user" --key "$work/user_key" \
    --ssh-fingerprint "$fingerprint" --dir "$tree" --recursive >/dev/null
signatures=$XDG_DATA_HOME/Orlith/Signatures

login=("127.0.0.1:$port" "$user" "$work/user_key" "$known_hosts" "$tree")
walk=("$walker" "${login[@]}")
bare_walk=("$bare" "${login[@]}")
export RCLONE_CONFIG=$work/rclone.conf
: >"$RCLONE_CONFIG"
rclone_tree=(rclone lsjson -R --sftp-host 127.0.0.1 --sftp-port "$port" --sftp-user "$user"
    --sftp-key-file "$work/user_key" --sftp-known-hosts-file "$known_hosts"
    --sftp-disable-hashcheck --sftp-shell-type none ":sftp:$tree")
ssh_command="ssh -a -x -F /dev/null -i $work/user_key -o IdentitiesOnly=yes -o BatchMode=yes"
ssh_command+=" -o StrictHostKeyChecking=yes -o UserKnownHostsFile=$known_hosts"
ssh_command+=" -o GlobalKnownHostsFile=/dev/null"
lftp_settings="set cmd:fail-exit yes; set net:max-retries 1; set net:timeout 60"
lftp_settings+="; set sftp:connect-program '$ssh_command'"
lftp_tree=(lftp -e "$lftp_settings; open -u '$user,' sftp://127.0.0.1:$port; find -l '$tree'; quit")

# Each must see the whole tree before its time means anything.
entries=$((directories - 1 + total_files))
seen_walk=$(timeout 600 "${walk[@]}" | awk '{ print $2 }') || die "the walk failed"
seen_bare=$(timeout 600 "${bare_walk[@]}" | awk '{ print $2 }') || die "the bare walk failed"
seen_rclone=$(timeout 600 "${rclone_tree[@]}" </dev/null | grep -c '"Path"') || die "rclone failed"
seen_lftp=$(timeout 600 "${lftp_tree[@]}" </dev/null | wc -l) || die "lftp failed"
log "entries below the root: $entries; walk $seen_walk lines, bare $seen_bare, rclone $seen_rclone, lftp $seen_lftp"
(( seen_walk == entries && seen_bare == entries && seen_rclone == entries && seen_lftp >= entries )) ||
    die "a client did not see the whole tree"
out=$(timeout 600 "$orlithctl" check bench 2>&1) || die "orlithctl check bench failed: $out"
log "orlithctl check bench: $(tr '\t\n' '  ' <<<"$out")"

# ---- 4. Timing, the cases taking turns so the shared machine's load hits them alike ----
cases=("walk" "check, first" "check, unchanged" "bare libssh walk" "rclone lsjson -R" "lftp find -l")
for round in $(seq "$runs"); do
    log "round $round of $runs"
    timed "${cases[0]}" "${walk[@]}"
    rm -rf -- "$signatures"
    timed "${cases[1]}" "$orlithctl" check bench
    timed "${cases[2]}" "$orlithctl" check bench
    timed "${cases[3]}" "${bare_walk[@]}"
    timed "${cases[4]}" "${rclone_tree[@]}"
    timed "${cases[5]}" "${lftp_tree[@]}"
done

printf '\n%s files in %s directories over loopback SFTP; %s runs each, wall seconds\n\n' \
    "$total_files" "$directories" "$runs"
print_times "${cases[@]}"

printf '\nRatios of medians (targets: check / bare 1.3 or less; check faster than rclone and lftp):\n\n'
printf '| | check, first | check, unchanged | walk |\n|---|---:|---:|---:|\n'
for against in "${cases[3]}" "${cases[4]}" "${cases[5]}"; do
    printf '| / %s | %s | %s | %s |\n' "$against" \
        "$(ratio "${median[${cases[1]}]}" "${median[$against]}")" \
        "$(ratio "${median[${cases[2]}]}" "${median[$against]}")" \
        "$(ratio "${median[${cases[0]}]}" "${median[$against]}")"
done
