#!/usr/bin/python3
"""An SFTP server that misbehaves as a scenario says, for what a real server never does.

Usage: scripted_sftp_server.py SCENARIO HOST_KEY_FILE
Listens on 127.0.0.1 at a free port and prints it as its first line. Logs in "tester" with
password "secret". Every directory holds what the scenario gives it:
  tree              "d" (a directory) and "f" (a file of 3 bytes), "d" holding "g"
  stall             the listing of "/" never answers
  endless           the listing of "/" never ends
  loop              every directory holds a directory "a": a tree that lists itself
  huge-name         "/" holds a file whose name is 5,000 bytes long
  wrong-attributes  "/" holds entries with no type, size or time, and one with a size far
                    beyond any file's
  cut               the connection drops after the first part of the listing of "/"
It serves one connection at a time until it is ended.
"""

import socket
import stat
import sys
import time

import paramiko

SCENARIO = sys.argv[1]
HOST_KEY = paramiko.Ed25519Key(filename=sys.argv[2])
STAMP = 1_600_000_000


def entry(name, mode, size=0):
    attr = paramiko.SFTPAttributes()
    attr.filename = name
    attr.st_mode = mode
    attr.st_size = size
    attr.st_uid = attr.st_gid = 0
    attr.st_atime = attr.st_mtime = STAMP
    return attr


DIRECTORY = stat.S_IFDIR | 0o755
FILE = stat.S_IFREG | 0o644


class Stalled(list):
    """A listing whose first part is never sent."""

    def __getitem__(self, part):
        time.sleep(3600)
        return []


class Endless(list):
    """A listing that always has 16 entries more."""

    def __init__(self):
        super().__init__()
        self.count = 0

    def __getitem__(self, part):
        if part.start:  # what is left after a part: the same endless rest
            return self
        names = range(self.count, self.count + 16)
        self.count += 16
        return [entry("file%08d" % n, FILE, 1) for n in names]


class CutAfterFirstPart(list):
    def __init__(self, transport):
        super().__init__()
        self.transport = transport
        self.sent = False

    def __getitem__(self, part):
        if part.start:
            return self
        if self.sent:
            self.transport.close()
            return []
        self.sent = True
        return [entry("x%02d" % n, FILE, 1) for n in range(16)]


def wrong_attributes():
    bare = paramiko.SFTPAttributes()
    bare.filename = "bare"
    return [bare, entry("huge", FILE, 2**63 - 1)]


class Server(paramiko.ServerInterface):
    def get_allowed_auths(self, username):
        return "password"

    def check_auth_password(self, username, password):
        if (username, password) == ("tester", "secret"):
            return paramiko.AUTH_SUCCESSFUL
        return paramiko.AUTH_FAILED

    def check_channel_request(self, kind, chanid):
        return paramiko.OPEN_SUCCEEDED


class Files(paramiko.SFTPServerInterface):
    def canonicalize(self, path):
        return "/" + path.strip("/") if path not in ("", ".") else "/"

    def list_folder(self, path):
        path = self.canonicalize(path)
        if SCENARIO == "tree":
            return {"/": [entry("d", DIRECTORY), entry("f", FILE, 3)],
                    "/d": [entry("g", FILE, 1)]}.get(path, [])
        if SCENARIO == "loop":
            return [entry("a", DIRECTORY), entry("x", FILE, 1)]
        if path != "/":
            return []
        if SCENARIO == "stall":
            return Stalled()
        if SCENARIO == "endless":
            return Endless()
        if SCENARIO == "huge-name":
            return [entry("n" * 5000, FILE, 1)]
        if SCENARIO == "wrong-attributes":
            return wrong_attributes()
        if SCENARIO == "cut":
            return CutAfterFirstPart(CURRENT[0])
        return []

    def stat(self, path):
        return entry(path, DIRECTORY)

    lstat = stat


CURRENT = [None]


def serve(connection):
    transport = paramiko.Transport(connection)
    CURRENT[0] = transport
    transport.add_server_key(HOST_KEY)
    transport.set_subsystem_handler("sftp", paramiko.SFTPServer, Files)
    transport.start_server(server=Server())


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(5)
    print(listener.getsockname()[1], flush=True)
    while True:
        try:
            connection, _ = listener.accept()
        except OSError:
            return
        serve(connection)


if __name__ == "__main__":
    main()
