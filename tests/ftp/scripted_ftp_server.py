#!/usr/bin/python3
"""An FTP server that misbehaves on purpose, in the ways real servers rarely do.

Usage: scripted_ftp_server.py --port 0 --scenario NAME [--listing-file F] [--record F]
                               [--tls-cert F --tls-key F [--implicit]]

Listens on 127.0.0.1, prints the port as its first line and serves until killed,
one thread per connection. Each scenario changes one thing about the default
exchange. With --record every command line received is appended to a file. The
listing file is read again for every LIST, so a test can change it between checks.
In the scenario "tree" it is a JSON object from absolute directory paths to their
listings: CWD enters only those, LIST lists the current one and refuses -R with 550.
Its key "refuse" maps "VERB /path" (CWD by the directory asked for, PASV and LIST by the
current one) to the whole reply the server gives instead, e.g. "530 Not logged in.", and
its key "delay" a verb to the seconds the server waits before each reply to it.
With a TLS certificate it answers AUTH TLS (or, with --implicit, speaks TLS from the
first byte), and after PROT P protects the data connections; the tls-* scenarios
misbehave in the handshakes.
"""
import argparse
import json
import posixpath
import socket
import ssl
import socketserver
import threading
import time

SCENARIOS = {
    "default", "greeting-421", "login-refused", "cwd-200", "cwd-550-multiline",
    "list-450", "list-550", "list-never-ends", "data-stalls", "long-reply-line",
    "multiline-greeting", "pasv-other-address", "close-mid-reply", "list-huge",
    "login-injection-probe", "login-reply-oversized", "greeting-endless", "greeting-endless-line",
    "greeting-trickle", "list-trickle", "login-refused-control-text", "tree",
    # TLS: the handshake never answered, or cut; a line smuggled in behind the 234;
    # PBSZ or PROT refused; a data connection whose handshake never comes.
    "tls-handshake-stall", "tls-handshake-close", "tls-injection", "tls-prot-refused",
    "tls-data-stall",
    # The control connection closed, or left without an answer, where LIST is answered.
    "drop-at-list", "silent-at-list",
}

# Under the client's cap for one line, over its cap for a whole reply within a few lines.
WIDE_LINE = "x" * 60_000
TRICKLE_PAUSE = 0.05  # seconds between single bytes

DEFAULT_LISTING = (
    b"drwxr-xr-x    2 ftp      ftp          4096 Jan 01  2024 pub\r\n"
    b"-rw-r--r--    1 ftp      ftp           120 Mar 05 10:15 readme.txt\r\n"
    b"lrwxrwxrwx    1 ftp      ftp            10 Mar 05 10:15 latest -> readme.txt\r\n"
)

# Ten digits over and over, so a test can tell whether any piece went missing.
LONG_TEXT = "0123456789" * 10_000

USERS = {"tester": "secret"}
ANONYMOUS = {"anonymous", "ftp"}


class Session(socketserver.StreamRequestHandler):
    def reply(self, *lines):
        self.wfile.write("".join(line + "\r\n" for line in lines).encode("latin-1"))

    def handle(self):
        self.scenario = self.server.scenario
        self.user = None
        self.passive = None
        self.data = None  # a data connection left open on purpose
        self.cwd = "/"
        self.protected = False  # PROT P: the data connections speak TLS
        try:
            if self.server.implicit and not self.start_tls():
                return
            if self.greet():
                self.serve()
        except OSError:
            pass  # the client went away
        finally:
            for sock in (self.passive, self.data):
                if sock is not None:
                    sock.close()

    def greet(self):
        if self.scenario == "greeting-421":
            self.reply("421 Too many users")
            return False
        if self.scenario == "close-mid-reply":
            self.wfile.write(b"220 Wel")
            return False
        if self.scenario == "greeting-endless":
            while True:
                self.wfile.write(("220-" + WIDE_LINE + "\r\n").encode("latin-1"))
        if self.scenario == "greeting-endless-line":
            self.wfile.write(b"220 ")
            while True:
                self.wfile.write(WIDE_LINE.encode("latin-1"))
        if self.scenario == "greeting-trickle":
            trickle(self.connection, b"220-")
            return False
        if self.scenario == "multiline-greeting":
            # proftpd's style first (middle lines start with a blank), then pure-ftpd's.
            self.reply("220-Scripted FTP server", " a line in between", " and one more",
                       "220-every line coded", "220-like this one", "220 Ready")
        else:
            self.reply("220 Scripted FTP server ready")
        return True

    def serve(self):
        # Read through self.rfile each time: AUTH TLS replaces it.
        while True:
            raw = self.rfile.readline()
            if not raw:
                return
            line = raw.decode("latin-1").rstrip("\r\n")
            self.server.record(line)
            verb, _, argument = line.partition(" ")
            handler = getattr(self, "ftp_" + verb.upper(), None)
            if handler is None:
                self.reply("502 Command not implemented")
            elif handler(argument) is False:
                return

    def start_tls(self):
        """The server's side of the handshake on the control connection; False to hang up."""
        if self.scenario == "tls-handshake-stall":
            threading.Event().wait()
        if self.scenario == "tls-handshake-close":
            return False
        self.connection = self.server.tls.wrap_socket(self.connection, server_side=True)
        self.rfile = self.connection.makefile("rb")
        self.wfile = self.connection.makefile("wb", buffering=0)
        return True

    def ftp_AUTH(self, mechanism):
        if self.server.tls is None or mechanism.upper() != "TLS":
            self.reply("502 Command not implemented")
            return None
        if self.scenario == "tls-injection":
            self.reply("234 Proceed", "230 Logged in")
        else:
            self.reply("234 Proceed with negotiation")
        return self.start_tls()

    def ftp_PBSZ(self, _):
        self.reply("200 PBSZ=0")

    def ftp_PROT(self, level):
        if self.scenario == "tls-prot-refused":
            self.reply("536 Requested PROT level not supported")
        else:
            self.protected = level.upper() == "P"
            self.reply("200 Protection level set")

    def ftp_USER(self, name):
        self.user = name
        self.reply("331 Password required")

    def ftp_PASS(self, password):
        known = self.user in ANONYMOUS or USERS.get(self.user) == password
        if self.scenario == "login-reply-oversized":
            self.reply(*["530-" + WIDE_LINE] * 5, "530 Login incorrect")
        elif self.scenario == "login-refused-control-text":
            # Clears a terminal and retitles its window if printed raw.
            self.reply("530 Bad\tlogin \x1b[2J\x1b]0;TITLE\x07")
        elif self.scenario == "login-refused" or not known:
            self.reply("530 Login incorrect")
        elif self.scenario == "long-reply-line":
            self.reply("230 " + LONG_TEXT)
        else:
            self.reply("230 Logged in")

    def ftp_TYPE(self, _):
        self.reply("200 Type set")

    def ftp_SYST(self, _):
        # The long line again, so that it is the last reply after login.
        self.reply("215 " + LONG_TEXT if self.scenario == "long-reply-line" else "215 UNIX Type: L8")

    def ftp_PWD(self, _):
        if self.scenario != "tree":
            self.reply("502 Command not implemented")
            return
        self.reply('257 "' + self.cwd.replace('"', '""') + '" is the current directory')

    def scripted_refusal(self, verb, path):
        """The reply the tree's "refuse" map gives verb on path; None when it has none."""
        if self.scenario != "tree":
            return None
        return self.server.read_tree().get("refuse", {}).get(verb + " " + path)

    def ftp_CWD(self, path):
        if self.scenario == "tree":
            time.sleep(self.server.read_tree().get("delay", {}).get("CWD", 0))
            wanted = posixpath.normpath(posixpath.join(self.cwd, path))
            refusal = self.scripted_refusal("CWD", wanted)
            if refusal:
                self.reply(refusal)
            elif wanted in self.server.read_tree():
                self.cwd = wanted
                self.reply("250 Directory changed")
            else:
                self.reply("550 No such directory")
        elif self.scenario == "cwd-200":
            self.reply("200 Directory changed")
        elif self.scenario == "cwd-550-multiline":
            self.reply("550-Failed to change directory:", " the folder is missing", "550 Try another one.")
        else:
            self.reply("250 Directory changed")

    def ftp_PASV(self, _):
        refusal = self.scripted_refusal("PASV", self.cwd)
        if refusal:
            self.reply(refusal)
            return
        if self.passive is not None:
            self.passive.close()
        self.passive = socket.create_server(("127.0.0.1", 0))
        self.passive.settimeout(10)
        port = self.passive.getsockname()[1]
        # A client that obeys this address reaches nothing: only 127.0.0.1 listens.
        host = "127,0,0,2" if self.scenario == "pasv-other-address" else "127,0,0,1"
        self.reply(f"227 Entering Passive Mode ({host},{port // 256},{port % 256}).")

    def ftp_LIST(self, argument):
        if self.scenario == "drop-at-list":
            return False
        if self.scenario == "silent-at-list":
            threading.Event().wait()
        if self.passive is None:
            self.reply("425 Use PASV first")
            return
        passive, self.passive = self.passive, None
        refusal = self.scripted_refusal("LIST", self.cwd)
        if refusal:
            passive.close()
            self.reply(refusal)
            return
        refused = self.scenario == "tree" and argument.startswith("-") and "R" in argument.split()[0]
        if self.scenario == "list-550" or refused:
            passive.close()
            self.reply("550 No such file or directory")
            return
        try:
            data, _ = passive.accept()
        except OSError:
            self.reply("425 Cannot open data connection")
            return
        finally:
            passive.close()
        self.reply("150 Opening ASCII mode data connection for file list")
        if self.protected:
            if self.scenario == "tls-data-stall":
                self.data = data
                return
            try:
                data = self.server.tls.wrap_socket(data, server_side=True)
            except (OSError, ssl.SSLError):
                self.reply("425 TLS failed on the data connection")
                return
        if self.scenario == "tree":
            listing = self.server.read_tree().get(self.cwd, "").encode("latin-1")
        else:
            listing = self.server.read_listing()
        if self.scenario == "list-450":
            data.close()
            self.reply("450 No files found")
        elif self.scenario == "list-never-ends":
            self.data = data
        elif self.scenario == "data-stalls":
            data.sendall(listing[: len(listing) // 2])
            self.data = data
        elif self.scenario == "list-huge":
            threading.Thread(target=flood, args=(data,), daemon=True).start()
        elif self.scenario == "list-trickle":
            self.data = data
            threading.Thread(target=trickle, args=(data, listing), daemon=True).start()
        else:
            data.sendall(listing)
            if isinstance(data, ssl.SSLSocket):
                try:
                    data = data.unwrap()
                except (OSError, ssl.SSLError):
                    pass
            data.close()
            self.reply("226 Transfer complete")

    def ftp_ABOR(self, _):
        if self.data is not None:
            self.data.close()
            self.data = None
        self.reply("226 Abort successful")

    def ftp_QUIT(self, _):
        self.reply("221 Goodbye")
        return False


def flood(data):
    chunk = b"-rw-r--r--    1 ftp      ftp             0 Jan 01  2024 again.txt\r\n" * 1000
    try:
        while True:
            data.sendall(chunk)
    except OSError:
        pass
    finally:
        data.close()


def trickle(sock, head):
    """head, then one byte at a time with a pause between, until the peer goes."""
    try:
        sock.sendall(head)
        while True:
            sock.sendall(b"x")
            time.sleep(TRICKLE_PAUSE)
    except OSError:
        pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, scenario, listing_file, record_file, tls=None, implicit=False):
        super().__init__(("127.0.0.1", port), Session)
        self.scenario = scenario
        self.listing_file = listing_file
        self.record_file = record_file
        self.record_lock = threading.Lock()
        self.tls = tls
        self.implicit = implicit

    def read_listing(self):
        if not self.listing_file:
            return DEFAULT_LISTING
        with open(self.listing_file, "rb") as source:
            return source.read()

    def read_tree(self):
        with open(self.listing_file, encoding="utf-8") as source:
            return json.load(source)

    def record(self, line):
        if self.record_file:
            with self.record_lock, open(self.record_file, "a", encoding="latin-1", newline="") as out:
                out.write(line + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--scenario", default="default", choices=sorted(SCENARIOS))
    parser.add_argument("--listing-file")
    parser.add_argument("--record")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--implicit", action="store_true")
    args = parser.parse_args()
    tls = None
    if args.tls_cert:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.tls_cert, args.tls_key)
    server = Server(args.port, args.scenario, args.listing_file, args.record, tls, args.implicit)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
