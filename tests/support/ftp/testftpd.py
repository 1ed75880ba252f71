#!/usr/bin/python3
"""An FTP server for the transfer tests that the stock pyftpdlib command cannot be.

testftpd.py MODE PORT DIR USER PASS [CERT KEY]
  half  downloads stop half-way, yet the server reports the transfer complete
  home  the login folder is /hjem, not the root
  grows the first SIZE of a session says 10 bytes, later ones are refused, and
        downloads send the whole file: a file that grew after it was measured
  tls   explicit TLS with the certificate CERT and its key KEY, required on the
        control and the data connections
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


def tls_handler(cert, key):
    # Only this mode needs python3-openssl.
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class TlsDtpHandler(TLS_DTPHandler):
        # libcurl begins a data connection's handshake before it sends the
        # command; pyftpdlib would take that for a client that went away.
        def readable(self):
            return self._ssl_accepting or super().readable()

    class TlsHandler(TLS_FTPHandler):
        certfile = cert
        keyfile = key
        dtp_handler = TlsDtpHandler
        tls_control_required = True
        tls_data_required = True

    return TlsHandler


def main():
    mode, port, root, user, password = sys.argv[1:6]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handlers = {"half": HalfHandler, "home": HomeHandler, "grows": GrowsHandler}
    if mode == "tls":
        handler = tls_handler(*sys.argv[6:8])
    elif mode in handlers:
        handler = handlers[mode]
    else:
        sys.exit("unknown mode " + mode)
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", int(port)), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
