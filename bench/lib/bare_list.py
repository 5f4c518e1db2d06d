"""A bare client: log in anonymously on 127.0.0.1:PORT, CWD /, one LIST -laR into a byte
and line counter. Prints "BYTES LINES": the same steps as a check, minus parsing."""
import ftplib
import sys

ftp = ftplib.FTP()
ftp.connect("127.0.0.1", int(sys.argv[1]), timeout=60)
ftp.login()
ftp.voidcmd("TYPE A")
ftp.cwd("/")
conn = ftp.transfercmd("LIST -laR")
buf = bytearray(1 << 16)
size = lines = 0
while True:
    got = conn.recv_into(buf)
    if not got:
        break
    size += got
    lines += buf.count(b"\n", 0, got)
conn.close()
ftp.voidresp()
ftp.quit()
print(size, lines)
