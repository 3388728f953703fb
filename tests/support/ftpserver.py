#!/usr/bin/python3
"""FTP server for the tests: serves a folder on 127.0.0.1 with the given logins.

    ftpserver.py --root DIR --user NAME:PASSWORD:PERMS[:HOME] [--user ...]
                 [--late VERB:PATTERN:MS ...]

PERMS are the server library's permission letters ("elradfmwMT" full, "elr" read-only,
"elrm" read and make directories). HOME is a folder below DIR (DIR itself when left out).
The server binds a free port, prints "PORT <n>" on its standard output and runs until its
standard input closes or it is killed. A refused login is answered with
"530 Login or password incorrect!" at once, without the usual delay; a download of a file
that does not exist with "550 File not found.". Names are passed
through byte for byte, so files may carry names in any code page.

--late makes the server slow once: the first command VERB (such as CWD or RETR) whose
argument's last path component matches PATTERN (shell wildcards) is carried out only after MS
milliseconds; every other command, and later matches, are answered at once.
"""

import argparse
import fnmatch
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

FAILED_LOGIN = "Login or password incorrect!"


class Authorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        if not self.has_user(username) or self.user_table[username]["pwd"] != password:
            raise AuthenticationFailed(FAILED_LOGIN)


class Handler(FTPHandler):
    auth_failed_timeout = 0
    unicode_errors = "surrogateescape"
    banner = "test server ready."
    # [verb, pattern, seconds, used] per --late option, shared by every connection.
    late_rules = []

    def process_command(self, cmd, *args, **kwargs):
        for rule in Handler.late_rules:
            verb, pattern, seconds, used = rule
            if used or cmd != verb or not args:
                continue
            name = os.path.basename(str(args[0]).rstrip("/"))
            if fnmatch.fnmatchcase(name, pattern):
                rule[3] = True
                self.ioloop.call_later(seconds, self._process_late, cmd, args, kwargs)
                return
        FTPHandler.process_command(self, cmd, *args, **kwargs)

    def _process_late(self, cmd, args, kwargs):
        if not self._closed:
            FTPHandler.process_command(self, cmd, *args, **kwargs)

    def ftp_RETR(self, file):
        if not self.fs.lexists(file):
            self.respond("550 File not found.")
            return None
        return super().ftp_RETR(file)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--late", action="append", default=[])
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    root = os.path.realpath(args.root)
    authorizer = Authorizer()
    for user_entry in args.user:
        parts = user_entry.split(":")
        name, password, perms = parts[0], parts[1], parts[2]
        home = os.path.join(root, parts[3]) if len(parts) > 3 and parts[3] else root
        os.makedirs(home, exist_ok=True)
        authorizer.add_user(name, password, home, perm=perms)

    Handler.authorizer = authorizer
    for rule in args.late:
        verb, pattern, ms = rule.split(":")
        Handler.late_rules.append([verb.upper(), pattern, int(ms) / 1000.0, False])
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64

    def watch_stdin():
        try:
            sys.stdin.buffer.read()
        finally:
            os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    sys.stdout.write("PORT %d\n" % server.socket.getsockname()[1])
    sys.stdout.flush()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
