#!/usr/bin/python3
"""An FTP server for the transfer tests that the stock pyftpdlib command cannot be.

testftpd.py MODE PORT DIR USER PASS
  half  downloads stop half-way, yet the server reports the transfer complete
  home  the login folder is /hjem, not the root
  grows the first SIZE of a session says 10 bytes, later ones are refused, and
        downloads send the whole file: a file that grew after it was measured
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class HalfHandler(FTPHandler):
    def ftp_RETR(self, file):
        try:
            with open(file, "rb") as f:
                data = f.read()
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return
        self.push_dtp_data(data[: len(data) // 2], isproducer=False, cmd="RETR")


class HomeHandler(FTPHandler):
    def on_login(self, username):
        self.fs.cwd = "/hjem"


class GrowsHandler(FTPHandler):
    measured = False

    def ftp_SIZE(self, path):
        if self.measured:
            self.respond("502 Command not implemented.")
        else:
            self.measured = True
            self.respond("213 10")


def main():
    mode, port, root, user, password = sys.argv[1:6]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handlers = {"half": HalfHandler, "home": HomeHandler, "grows": GrowsHandler}
    if mode not in handlers:
        sys.exit("unknown mode " + mode)
    handler = handlers[mode]
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", int(port)), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
