#!/usr/bin/python3
"""FTP server for the tests: serves a folder on 127.0.0.1 with the given logins.

    ftpserver.py --root DIR --user NAME:PASSWORD:PERMS[:HOME] [--user ...]
                 [--late VERB:PATTERN:MS ...] [--cut PATTERN:BYTES:MODE ...]
                 [--drop VERB:PATTERN ...] [--real-cwd] [--list-patterns] [--list-limit N]
                 [--own-words] [--throttle BYTES] [--trickle-list PATTERN:MS]
                 [--trickle-file PATTERN:MS] [--refuse-cwd PATTERN:N ...]
                 [--refuse-unreadable] [--login-folder NAME:PATH ...]
                 [--silent-list PATTERN:MS ...] [--slow-cwd PATTERN:MS ...] [--list-reverse]

PERMS are the server library's permission letters ("elradfmwMT" full, "elr" read-only,
"elrm" read and make directories). HOME is a folder below DIR (DIR itself when left out).
The server binds a free port, prints "PORT <n>" on its standard output and runs until its
standard input closes or it is killed. A refused login is answered with
"530 Login or password incorrect!" at once, without the usual delay; a download of a file
that does not exist with "550 File not found.", unless --own-words leaves it to the server
library's own words ("550 No such file or directory."). Names are passed through byte for
byte, so files may carry names in any code page.

--throttle sends every listing and download at BYTES bytes a second on average, through the
library's ThrottledDTPHandler: bursts of about twice BYTES with pauses of about two seconds.

--late makes the server slow once: the first command VERB (such as CWD or RETR) whose
argument's last path component matches PATTERN (shell wildcards) is carried out only after MS
milliseconds; every other command, and later matches, are answered at once.

--cut spoils one download: the first RETR whose file name matches PATTERN sends only the first
BYTES bytes of the file; MODE "reset" then resets the data connection, MODE "close" closes it
as usual. Either way the server answers "226 Transfer complete." afterwards.

--drop loses the session once: at the first command VERB whose argument's last path component
matches PATTERN the server closes the control connection (and any data connection) without
a reply.

--real-cwd makes CWD resolve symbolic links as a server that changes its process's directory
does: after entering a link, the current directory is the link's real folder, and "CWD .."
leads to that folder's parent.

--list-patterns reads the argument of LIST as pure-ftpd and vsftpd do: it is split at blanks,
words beginning with "-" are options and the others shell patterns, relative to the current
directory; a directory that matches is listed with its entries. Without a pattern the current
directory is listed; nothing that matches gives an empty listing.

--list-limit sends at most N entries of a listing and then, as pure-ftpd does, answers
"226-Options: -l" / "226 Output truncated to N matches" instead of the usual final reply.

--trickle-list makes listings crawl: a LIST of a folder whose last path component matches
PATTERN (shell wildcards; a bare LIST names the current folder) sends its listing one byte
every MS milliseconds, every time it is asked for. A client that closes the data connection
meanwhile is answered as the server library answers any transfer cut off ("426 ...").

--trickle-file does the same to every download of a file whose name matches PATTERN.

--refuse-cwd lets the first N changes into a folder whose last path component matches PATTERN
through and answers every later one "550 No such file or directory.", as a server whose
folder went away or out of reach between two visits.

--refuse-unreadable answers a download of a file whose mode grants no reading with the
library's own "550 Permission denied.", as a server that does not run as root does; the file is
still listed. Giving the file its mode back makes it readable again.

--login-folder puts the login NAME into PATH (a folder below its home, written as the server
names it, such as "/srv/data") instead of the home itself: PWD names it, and relative paths
start there.

--silent-list makes the whole server fall silent before it lists a folder whose last path
component matches PATTERN (shell wildcards; a bare LIST names the current folder): it answers
nothing, on any connection, for MS milliseconds, every time such a folder is listed, as a
server that reads and sorts a folder of many thousand entries on slow storage. What arrives
meanwhile (an ABOR, a new login) is answered after the silence.

--slow-cwd makes folders slow to enter: every CWD into a folder whose last path component
matches PATTERN (shell wildcards) is carried out only after MS milliseconds, every time; that
connection answers nothing meanwhile, the others are served as usual.

--list-reverse lists every folder in the reverse of the order the library gives (it sorts the
names), as a server that lists in the order its file system keeps them may.
"""

import argparse
import fnmatch
import glob
import io
import logging
import os
import socket
import stat
import struct
import sys
import threading
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib import handlers
from pyftpdlib.handlers import FileProducer, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

FAILED_LOGIN = "Login or password incorrect!"


class Authorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        if not self.has_user(username) or self.user_table[username]["pwd"] != password:
            raise AuthenticationFailed(FAILED_LOGIN)


def take_rule(rules, verb, args):
    """The first unused rule of `rules` ([verb, pattern, ..., used]) for this command, marked
    used; None when there is none."""
    if not args:
        return None
    name = os.path.basename(str(args[0]).rstrip("/"))
    for rule in rules:
        if rule[-1] or rule[0] != verb:
            continue
        if fnmatch.fnmatchcase(name, rule[1]):
            rule[-1] = True
            return rule
    return None


class CutProducer(FileProducer):
    """Hands out the bytes of a shortened file; with `reset` the data connection is reset
    instead of closed once they are out."""

    def __init__(self, file, handler, reset):
        FileProducer.__init__(self, file, "i")
        self.handler = handler
        self.reset = reset

    def more(self):
        chunk = FileProducer.more(self)
        if not chunk and self.reset and self.handler.data_channel is not None:
            self.handler.data_channel.socket.setsockopt(
                socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        return chunk


def trickle_rules(options):
    """[pattern, ms] of each PATTERN:MS option."""
    return [[pattern, int(ms)] for pattern, ms in (option.rsplit(":", 1) for option in options)]


def trickle_pause(rules, name):
    """The pause between the bytes of a transfer of `name`: that of the first rule matching it."""
    return next((ms for pattern, ms in rules if fnmatch.fnmatchcase(name, pattern)), 0)


class TrickleMixin:
    """Data channel that sends one byte at a time, `cmd_channel.trickle_ms` apart, while its
    command channel asks for it; otherwise it sends as its base class does."""

    def send(self, data):
        pause = getattr(self.cmd_channel, "trickle_ms", 0)
        if not pause:
            return super().send(data)
        sent = super().send(data[:1])
        if sent and not self._closed:
            self.del_channel()

            def wake():
                if not self._closed:
                    self.add_channel(events=self.ioloop.WRITE)

            self.ioloop.call_later(pause / 1000.0, wake, _errback=self.handle_error)
        return sent


class Handler(FTPHandler):
    auth_failed_timeout = 0
    unicode_errors = "surrogateescape"
    banner = "test server ready."
    # [verb, pattern, seconds, used] per --late option, shared by every connection.
    late_rules = []
    # [verb, pattern, used] per --drop option; ["RETR", pattern, bytes, reset, used] per --cut.
    drop_rules = []
    cut_rules = []
    own_words = False
    real_cwd = False
    list_patterns = False
    list_limit = 0
    list_reverse = False
    refuse_unreadable = False
    # login name -> the folder the login starts in
    login_folders = {}
    # the argument of the running LIST as sent, and the entries cut off its listing
    list_argument = ""
    listing_cut = 0
    # [pattern, ms] per --trickle-list option; the pause of the running transfer's bytes
    trickle_rules = []
    trickle_file_rules = []
    # [pattern, changes still let through] per --refuse-cwd option
    cwd_refusals = []
    trickle_ms = 0
    # [pattern, ms] per --silent-list option
    silent_list_rules = []
    # [pattern, ms] per --slow-cwd option
    slow_cwd_rules = []

    def push(self, s):
        # A reply that names a path (the one to CWD does) carries the path's bytes, in whatever
        # code page they are.
        handlers.asynchat.async_chat.push(self, s.encode("utf8", self.unicode_errors))

    def pre_process_command(self, line, cmd, arg):
        if cmd == "LIST":
            self.list_argument = arg
        FTPHandler.pre_process_command(self, line, cmd, arg)

    def respond(self, resp, *args, **kwargs):
        if self.listing_cut and resp.startswith("226 "):
            resp = "226-Options: -l\r\n226 Output truncated to %d matches" % self.listing_cut
            self.listing_cut = 0
        FTPHandler.respond(self, resp, *args, **kwargs)

    def ftp_CWD(self, path):
        name = os.path.basename(str(path).rstrip("/"))
        for rule in Handler.cwd_refusals:
            if fnmatch.fnmatchcase(name, rule[0]):
                if rule[1] <= 0:
                    self.respond("550 No such file or directory.")
                    return None
                rule[1] -= 1
        result = FTPHandler.ftp_CWD(self, path)
        if result is not None and Handler.real_cwd:
            self.fs.cwd = self.fs.fs2ftp(os.path.realpath(path))
        return result

    def ftp_LIST(self, path):
        name = os.path.basename(str(path).rstrip("/"))
        self.trickle_ms = trickle_pause(Handler.trickle_rules, name)
        silence = trickle_pause(Handler.silent_list_rules, name)
        if silence:
            # The server's one thread sleeps: no connection is served meanwhile.
            time.sleep(silence / 1000.0)
        if not Handler.list_patterns and not Handler.list_limit and not Handler.list_reverse:
            return FTPHandler.ftp_LIST(self, path)
        patterns = [w for w in self.list_argument.split() if not w.startswith("-")]
        cwd = self.fs.ftp2fs(self.fs.cwd)
        lines = []
        try:
            if not Handler.list_patterns or not patterns:
                target = cwd if Handler.list_patterns else path
                lines += self.fs.format_list(target, sorted(self.fs.listdir(target),
                                                            reverse=Handler.list_reverse))
                patterns = []
            for pattern in patterns:
                base = self.fs.root if pattern.startswith("/") else cwd
                for match in sorted(glob.glob(pattern.lstrip("/"), root_dir=base)):
                    full = os.path.join(base, match)
                    if os.path.isdir(full):
                        lines += self.fs.format_list(full, sorted(os.listdir(full)))
                    else:
                        lines += self.fs.format_list(os.path.dirname(full), [os.path.basename(full)])
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return None
        if Handler.list_limit and len(lines) > Handler.list_limit:
            lines = lines[:Handler.list_limit]
            self.listing_cut = Handler.list_limit
        self.push_dtp_data(b"".join(lines), cmd="LIST")
        return path

    def process_command(self, cmd, *args, **kwargs):
        if take_rule(Handler.drop_rules, cmd, args):
            self.close()
            return
        for rule in Handler.late_rules:
            verb, pattern, seconds, used = rule
            if used or cmd != verb or not args:
                continue
            name = os.path.basename(str(args[0]).rstrip("/"))
            if fnmatch.fnmatchcase(name, pattern):
                rule[3] = True
                self.ioloop.call_later(seconds, self._process_late, cmd, args, kwargs)
                return
        if cmd == "CWD" and args:
            pause = trickle_pause(Handler.slow_cwd_rules, os.path.basename(str(args[0]).rstrip("/")))
            if pause:
                self.ioloop.call_later(pause / 1000.0, self._process_late, cmd, args, kwargs)
                return
        FTPHandler.process_command(self, cmd, *args, **kwargs)

    def _process_late(self, cmd, args, kwargs):
        if not self._closed:
            FTPHandler.process_command(self, cmd, *args, **kwargs)

    def on_login(self, username):
        folder = Handler.login_folders.get(username)
        if folder:
            self.fs.cwd = folder

    def ftp_RETR(self, file):
        self.trickle_ms = trickle_pause(Handler.trickle_file_rules, os.path.basename(file))
        # A file sent by sendfile() would pass the data channel's send() by.
        self.use_sendfile = FTPHandler.use_sendfile and not self.trickle_ms
        if (Handler.refuse_unreadable and os.path.isfile(file)
                and not os.stat(file).st_mode & (stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)):
            self.respond("550 Permission denied.")
            return None
        if not Handler.own_words and not self.fs.lexists(file):
            self.respond("550 File not found.")
            return None
        rule = take_rule(Handler.cut_rules, "RETR", [file])
        if rule:
            with open(file, "rb") as whole:
                data = io.BytesIO(whole.read(rule[2]))
            data.name = file
            self.push_dtp_data(CutProducer(data, self, rule[3]), isproducer=True, file=data, cmd="RETR")
            return file
        return super().ftp_RETR(file)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--late", action="append", default=[])
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--drop", action="append", default=[])
    parser.add_argument("--real-cwd", action="store_true")
    parser.add_argument("--list-patterns", action="store_true")
    parser.add_argument("--list-limit", type=int, default=0)
    parser.add_argument("--own-words", action="store_true")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--trickle-list", action="append", default=[])
    parser.add_argument("--trickle-file", action="append", default=[])
    parser.add_argument("--refuse-cwd", action="append", default=[])
    parser.add_argument("--refuse-unreadable", action="store_true")
    parser.add_argument("--login-folder", action="append", default=[])
    parser.add_argument("--silent-list", action="append", default=[])
    parser.add_argument("--slow-cwd", action="append", default=[])
    parser.add_argument("--list-reverse", action="store_true")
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
    Handler.own_words = args.own_words
    if args.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            write_limit = args.throttle
        Handler.dtp_handler = Throttled
    Handler.dtp_handler = type("Trickling", (TrickleMixin, Handler.dtp_handler), {})
    Handler.trickle_rules = trickle_rules(args.trickle_list)
    Handler.trickle_file_rules = trickle_rules(args.trickle_file)
    Handler.cwd_refusals = trickle_rules(args.refuse_cwd)
    Handler.silent_list_rules = trickle_rules(args.silent_list)
    Handler.slow_cwd_rules = trickle_rules(args.slow_cwd)
    for rule in args.late:
        verb, pattern, ms = rule.split(":")
        Handler.late_rules.append([verb.upper(), pattern, int(ms) / 1000.0, False])
    for rule in args.cut:
        pattern, size, mode = rule.split(":")
        Handler.cut_rules.append(["RETR", pattern, int(size), mode == "reset", False])
    for rule in args.drop:
        verb, pattern = rule.split(":")
        Handler.drop_rules.append([verb.upper(), pattern, False])
    Handler.real_cwd = args.real_cwd
    Handler.list_patterns = args.list_patterns
    Handler.list_limit = args.list_limit
    Handler.list_reverse = args.list_reverse
    Handler.refuse_unreadable = args.refuse_unreadable
    for entry in args.login_folder:
        name, folder = entry.split(":", 1)
        Handler.login_folders[name] = folder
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
