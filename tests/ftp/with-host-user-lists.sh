#!/usr/bin/env bash
# Runs a command while /etc holds the user lists an administrator's machine often has
# (ftpusers naming every account, as the FTP servers' packages install it, and its
# cousins), seen by that command only: a private mount namespace over a copy of /etc.
# The test servers' configurations must read none of them.
# Usage: with-host-user-lists.sh COMMAND [ARGS...]; exits 77 (skipped) where no mount
# namespace can be made.
set -euo pipefail

if [[ ${ORLITH_HOST_USER_LISTS:-} != mounted ]]; then
    if ! unshare --mount true 2>/dev/null; then
        echo "with-host-user-lists: no private mount namespace here (needs root)" >&2
        exit 77
    fi
    exec unshare --mount env ORLITH_HOST_USER_LISTS=mounted "$0" "$@"
fi

etc=$(mktemp -d)
trap 'umount /etc 2>/dev/null || true; rm -rf "$etc"' EXIT
cp -a /etc/. "$etc"
accounts=$({ cut -d: -f1 /etc/passwd; printf '%s\n' anonymous ftp tester; } | sort -u)
for list in ftpusers ftpchroot vsftpd.user_list vsftpd.ftpusers vsftpd.chroot_list \
    pure-ftpd/ftpusers proftpd/ftpusers; do
    mkdir -p "$(dirname "$etc/$list")"
    printf '%s\n' "$accounts" >"$etc/$list"
done
# A machine whose shells list holds no shell of the test users.
printf '/bin/nonexistent-shell\n' >"$etc/shells"
mount --make-rprivate /
mount --bind "$etc" /etc
"$@"
