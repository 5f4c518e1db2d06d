# shellcheck shell=bash
# Configurations that make Debian's FTP servers run as plain foreground
# processes on 127.0.0.1 with no system service, no syslog and no files
# outside the given directory.  Sourced by scripts/fetch-test-servers (which
# checks them against the real binaries); the test harness ports them.
#
# All servers run as root (as CI does) and drop to the existing user
# `daemon` (uid 1), whose home /usr/sbin exists: vsftpd and proftpd refuse an
# anonymous session whose user is missing or homeless, and the `ftp` user
# exists only where a server package's install script ran.

# The user every server drops to for anonymous/virtual sessions.
ORLITH_FTP_RUN_USER=${ORLITH_FTP_RUN_USER:-daemon}

# write_vsftpd_conf DIR PORT ROOT [PASV_MIN PASV_MAX]
# Anonymous, read-only vsftpd serving ROOT.  Writes DIR/vsftpd.conf and the
# empty root-owned DIR/empty that vsftpd insists on as secure_chroot_dir.
# Start with: vsftpd DIR/vsftpd.conf   (stays in the foreground)
write_vsftpd_conf() {
    local dir=$1 port=$2 root=$3 pmin=${4:-$(($2 + 1))} pmax=${5:-$(($2 + 20))}
    mkdir -p "$dir/empty"
    chmod 0755 "$dir/empty"
    cat >"$dir/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
local_enable=NO
write_enable=NO
anon_root=$root
no_anon_password=YES
ftp_username=$ORLITH_FTP_RUN_USER
pasv_enable=YES
pasv_address=127.0.0.1
pasv_min_port=$pmin
pasv_max_port=$pmax
connect_from_port_20=NO
secure_chroot_dir=$dir/empty
seccomp_sandbox=NO
ls_recurse_enable=YES
xferlog_enable=YES
xferlog_std_format=NO
log_ftp_protocol=YES
vsftpd_log_file=$dir/vsftpd.log
CONF
    printf '%s\n' "$dir/vsftpd.conf"
}

# write_proftpd_conf DIR PORT ROOT [PASV_MIN PASV_MAX [USER PASSWORD]]
# Anonymous, read-only proftpd serving ROOT; with USER and PASSWORD also a
# login user (kept in DIR/ftpd.passwd, not in the system's accounts) whose
# home is ROOT.  Writes DIR/proftpd.conf.  Only compiled-in modules are used,
# so no LoadModule lines (and no /etc/proftpd) are needed.
# Start with: proftpd -n -q -c DIR/proftpd.conf   (-n: stay in the foreground)
write_proftpd_conf() {
    local dir=$1 port=$2 root=$3 pmin=${4:-$(($2 + 1))} pmax=${5:-$(($2 + 20))}
    local user=${6:-} pass=${7:-}
    local uid gid
    uid=$(id -u "$ORLITH_FTP_RUN_USER")
    gid=$(id -g "$ORLITH_FTP_RUN_USER")
    mkdir -p "$dir"
    : >"$dir/ftpd.passwd"
    if [[ -n $user ]]; then
        # ftpasswd format: name:crypt:uid:gid:gecos:home:shell
        printf '%s:%s:%s:%s::%s:/bin/false\n' "$user" \
            "$(openssl passwd -6 "$pass")" "$uid" "$gid" "$root" >"$dir/ftpd.passwd"
    fi
    chmod 0600 "$dir/ftpd.passwd"
    cat >"$dir/proftpd.conf" <<CONF
ServerType standalone
ServerName "Orlith test proftpd"
DefaultAddress 127.0.0.1
SocketBindTight on
Port $port
UseIPv6 off
User $ORLITH_FTP_RUN_USER
Group $(id -gn "$ORLITH_FTP_RUN_USER")
Umask 022
PidFile $dir/proftpd.pid
ScoreboardFile $dir/proftpd.scoreboard
DelayTable none
WtmpLog off
UseLastlog off
UseReverseDNS off
SystemLog $dir/proftpd.log
TransferLog none
AuthPAM off
AuthOrder mod_auth_file.c mod_auth_unix.c
AuthUserFile $dir/ftpd.passwd
RequireValidShell off
PassivePorts $pmin $pmax
DefaultRoot ~
AllowOverwrite off
<Limit WRITE SITE_CHMOD>
  DenyAll
</Limit>
<Anonymous $root>
  User $ORLITH_FTP_RUN_USER
  Group $(id -gn "$ORLITH_FTP_RUN_USER")
  UserAlias anonymous $ORLITH_FTP_RUN_USER
  UserAlias ftp $ORLITH_FTP_RUN_USER
  RequireValidShell off
</Anonymous>
CONF
    printf '%s\n' "$dir/proftpd.conf"
}

# pureftpd_command DIR PORT ROOT [PASV_MIN PASV_MAX [USER PASSWORD]]
# Prints the pure-ftpd command line, one argument per line (read it with
# `mapfile -t cmd < <(pureftpd_command ...)`, then run "${cmd[@]}" as root).
# pure-ftpd has no configuration file here, only options:
#   -S 127.0.0.1,PORT  listen on loopback only      -H  no reverse DNS
#   -p MIN:MAX -P 127.0.0.1  passive range and address  -A  chroot everyone
#   -c/-C 50   the default let only 4 clients in here -f none  no syslog
#   -e         anonymous only (without USER)          -l puredb:FILE  virtual users
# With USER and PASSWORD a virtual user (DIR/pureftpd.pdb, SHA-512 crypt so a
# login takes milliseconds; pure-pw's default argon2id takes over 3 s) runs as
# $ORLITH_FTP_RUN_USER with home ROOT.
# Anonymous login: pure-ftpd takes the anonymous root from the home of the
# system user `ftp` and nothing else ("421 Unable to set up secure anonymous
# FTP" without it).  Rather than add a user to the machine, the command runs
# pure-ftpd in a private mount namespace where DIR/passwd (the system's
# accounts plus `ftp` with home ROOT) is bind-mounted over /etc/passwd.
# Binaries: $ORLITH_PUREFTPD and $ORLITH_PUREPW, else from PATH.
pureftpd_command() {
    local dir=$1 port=$2 root=$3 pmin=${4:-$(($2 + 1))} pmax=${5:-$(($2 + 20))}
    local user=${6:-} pass=${7:-}
    local server=${ORLITH_PUREFTPD:-pure-ftpd} purepw=${ORLITH_PUREPW:-pure-pw}
    local uid gid
    uid=$(id -u "$ORLITH_FTP_RUN_USER")
    gid=$(id -g "$ORLITH_FTP_RUN_USER")
    mkdir -p "$dir"
    { grep -v '^ftp:' /etc/passwd
      printf 'ftp:x:%s:%s:anonymous FTP:%s:/usr/sbin/nologin\n' "$uid" "$gid" "$root"
    } >"$dir/passwd"
    chmod 0644 "$dir/passwd"
    local -a auth=(-e)
    if [[ -n $user ]]; then
        # pure-pw's text format: login:hash:uid:gid:gecos:home/./ then 12 empty fields
        printf '%s:%s:%s:%s::%s/./::::::::::::\n' "$user" "$(openssl passwd -6 "$pass")" \
            "$uid" "$gid" "$root" >"$dir/pureftpd.passwd"
        rm -f "$dir/pureftpd.pdb"
        "$purepw" mkdb "$dir/pureftpd.pdb" -f "$dir/pureftpd.passwd" >/dev/null
        auth=(-l "puredb:$dir/pureftpd.pdb")
    fi
    # shellcheck disable=SC2016 # $1 and $@ belong to the inner sh
    printf '%s\n' unshare --mount -- sh -c 'mount --bind "$1" /etc/passwd && shift && exec "$@"' \
        sh "$dir/passwd" \
        "$server" -S "127.0.0.1,$port" -p "$pmin:$pmax" -P 127.0.0.1 -H -A \
        -c 50 -C 50 -f none -g "$dir/pure-ftpd.pid" "${auth[@]}"
}

# pyftpdlib_command PORT ROOT [PASV_MIN PASV_MAX [USER PASSWORD]]
# Prints the pyftpdlib command line, one argument per line.  Debian's
# python3-pyftpdlib is importable only by Debian's /usr/bin/python3, not by
# another python3 earlier in PATH.  Anonymous and read-only unless USER is
# given (then only USER/PASSWORD may log in).  Needs no root.
pyftpdlib_command() {
    local port=$1 root=$2 pmin=${3:-$(($1 + 1))} pmax=${4:-$(($1 + 20))}
    local user=${5:-} pass=${6:-}
    printf '%s\n' /usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -d "$root" \
        -n 127.0.0.1 -r "$pmin-$pmax"
    if [[ -n $user ]]; then printf '%s\n' -u "$user" -P "$pass"; fi
}
