#!/usr/bin/python3
"""Upgrade servers for the upgrader's tests, on 127.0.0.1 only.

Serves one folder (--root) over HTTP and FTP. Listeners (--listen KIND[:MODE],
repeatable; port 0 each):
  http        plain HTTP (paths with "//" are served)
  http:proxy  an HTTP proxy: 407 until the Basic credentials of --proxy-user and
              --proxy-pass come, then the absolute URL's path from the same folder
  ftp         FTP in active mode (PORT), GBK names; user anonymous or
              --ftp-user/--ftp-pass
  ftp:refuse  answers "421" and closes every connection
Prints one line a listener, "<kind> <mode> 127.0.0.1:<port>", then "ready".

Faults per path: the file <root>/faults.txt, read at every request, holds lines
"<path> <mode>" with the path from the root ("/h1/pkg/a.dll") and the mode
  short   the promised size, half the body, then a clean end
  drop    half the body, then the connection is cut
  404     the file is not there (FTP: not listed, 550)
  500     a server error (FTP: 451 on RETR)
  slow    256 bytes every 50 ms
Every request is appended to <root>/requests.log as "<kind> <port> <command> <path>
<seconds since 1970>".
Ends after --exit-after seconds.
"""
import argparse
import base64
import http.server
import os
import socket
import socketserver
import sys
import threading
import time
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

ARGS = None
LOG_LOCK = threading.Lock()


def log_request(kind, port, command, path):
    with LOG_LOCK:
        with open(os.path.join(ARGS.root, "requests.log"), "a", encoding="utf-8") as f:
            f.write("%s %d %s %s %.3f\n" % (kind, port, command, path, time.time()))


def fault_of(path):
    try:
        with open(os.path.join(ARGS.root, "faults.txt"), encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and parts[0] == path:
                    return parts[1]
    except OSError:
        pass
    return None


def slow_chunks(data):
    for i in range(0, len(data), 256):
        time.sleep(0.05)
        yield data[i:i + 256]


# ---- HTTP ----

class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    proxy = False

    def __init__(self, *a, **kw):
        super().__init__(*a, directory=ARGS.root, **kw)

    def log_message(self, fmt, *args):
        pass

    def translate_path(self, path):
        # Names come as GBK, raw or percent-encoded (the request line is read as
        # Latin-1); on disk they are the file system's own.
        raw = urllib.parse.unquote_to_bytes(path.split("?", 1)[0].split("#", 1)[0].encode("latin-1", "replace"))
        try:
            text = raw.decode("gbk")
        except UnicodeDecodeError:
            text = raw.decode("utf-8", "replace")
        return super().translate_path(urllib.parse.quote(text))

    def do_GET(self):
        port = self.server.server_address[1]
        target = self.path
        if self.proxy:
            if not target.startswith("http://"):
                self.send_error(400, "proxy wants an absolute URL")
                return
            want = "Basic " + base64.b64encode(
                ("%s:%s" % (ARGS.proxy_user, ARGS.proxy_pass)).encode()).decode()
            got = self.headers.get("Proxy-Authorization", "")
            if got != want:
                log_request("proxy", port, "407", target)
                body = b"proxy credentials wanted"
                self.send_response(407)
                self.send_header("Proxy-Authenticate", 'Basic realm="upgrade"')
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            target = urllib.parse.urlsplit(target).path or "/"
        # "//" in a path names the same file as "/".
        while "//" in target:
            target = target.replace("//", "/")
        self.path = target
        log_request("proxy" if self.proxy else "http", port, "GET", target)
        fault = fault_of(urllib.parse.unquote(target))
        if fault == "404":
            self.send_error(404)
            return
        if fault == "500":
            self.send_error(500)
            return
        if fault in ("short", "drop", "slow"):
            self.send_faulty(fault)
            return
        super().do_GET()

    def send_faulty(self, fault):
        path = self.translate_path(self.path)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
        self.end_headers()
        try:
            if fault == "slow":
                for chunk in slow_chunks(data):
                    self.wfile.write(chunk)
                    self.wfile.flush()
                return
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            if fault == "drop":
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            self.close_connection = True
        except OSError:
            self.close_connection = True


class ProxyHandler(Handler):
    proxy = True


class HttpServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


# ---- FTP ----

class FaultyFile:
    def __init__(self, f, fault, size):
        self.f, self.fault, self.size, self.sent = f, fault, size, 0
        self.name = f.name
        self.closed = False

    def read(self, n=-1):
        if self.fault == "slow":
            time.sleep(0.05)
            n = 256
        elif self.sent >= self.size // 2:
            if self.fault == "drop":
                raise OSError("cut mid-file")
            return b""
        else:
            n = min(n if n > 0 else self.size, self.size // 2 - self.sent)
        data = self.f.read(n)
        self.sent += len(data)
        return data

    def seek(self, *a):
        return self.f.seek(*a)

    def close(self):
        self.closed = True
        self.f.close()


class FaultyFS(AbstractedFS):
    """Files with the fault 404 are not listed."""

    def listdir(self, path):
        names = super().listdir(path)
        rel = "/" + os.path.relpath(path, ARGS.root).replace(os.sep, "/")
        rel = "" if rel == "/." else rel
        return [n for n in names if fault_of(rel + "/" + n) != "404"]

    def format_list(self, basedir, listing, ignore_err=True):
        # Listings in GBK, as the commands are (the library writes them in UTF-8).
        for line in super().format_list(basedir, listing, ignore_err):
            yield line.decode("utf8", "surrogateescape").encode("gbk", "replace")


class Ftp(FTPHandler):
    encoding = "gbk"
    use_gmt_times = False
    permit_privileged_ports = True
    banner = "upgrade test server"
    abstracted_fs = FaultyFS

    def rel(self, path):
        return "/" + os.path.relpath(path, ARGS.root).replace(os.sep, "/")

    def decode(self, bytes):
        # Commands name files in GBK; the library's own decoding is UTF-8 only.
        return bytes.decode(self.encoding, self.unicode_errors)

    def on_connect(self):
        log_request("ftp", self.server.address[1], "CONNECT", "-")

    def ftp_LIST(self, path):
        log_request("ftp", self.server.address[1], "LIST", self.rel(path))
        if fault_of(self.rel(path)) == "404":
            self.respond("550 No such file or directory.")
            return
        return super().ftp_LIST(path)

    def ftp_RETR(self, file):
        log_request("ftp", self.server.address[1], "RETR", self.rel(file))
        fault = fault_of(self.rel(file))
        if fault == "404":
            self.respond("550 No such file or directory.")
            return
        if fault == "500":
            self.respond("451 Requested action aborted: local error in processing.")
            return
        if fault in ("short", "drop", "slow"):
            try:
                fd = open(file, "rb")
            except OSError as err:
                self.respond("550 %s." % err.strerror)
                return
            from pyftpdlib.handlers import FileProducer
            wrapped = FaultyFile(fd, fault, os.path.getsize(file))
            self.push_dtp_data(FileProducer(wrapped, self._current_type), isproducer=True, file=wrapped, cmd="RETR")
            return file
        return super().ftp_RETR(file)


class RefusingServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


class Refuse(socketserver.BaseRequestHandler):
    def handle(self):
        log_request("ftp-refuse", self.server.server_address[1], "CONNECT", "-")
        try:
            self.request.sendall(b"421 Service not available, closing control connection.\r\n")
        except OSError:
            pass


def main():
    global ARGS
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--root", required=True)
    p.add_argument("--listen", action="append", default=[])
    p.add_argument("--proxy-user", default="proxyuser")
    p.add_argument("--proxy-pass", default="proxypass")
    p.add_argument("--ftp-user", default="orl")
    p.add_argument("--ftp-pass", default="pw")
    p.add_argument("--exit-after", type=float, default=600)
    ARGS = p.parse_args()
    os.makedirs(ARGS.root, exist_ok=True)
    lines = []
    for spec in ARGS.listen:
        kind, _, mode = spec.partition(":")
        mode = mode or "ok"
        if kind == "http" and mode in ("ok", "proxy"):
            srv = HttpServer(("127.0.0.1", 0), ProxyHandler if mode == "proxy" else Handler)
            port = srv.server_address[1]
            threading.Thread(target=srv.serve_forever, daemon=True).start()
        elif kind == "ftp" and mode == "ok":
            auth = DummyAuthorizer()
            auth.add_anonymous(ARGS.root)
            auth.add_user(ARGS.ftp_user, ARGS.ftp_pass, ARGS.root, perm="elr")
            handler = type("FtpHandler", (Ftp,), {"authorizer": auth})
            srv = ThreadedFTPServer(("127.0.0.1", 0), handler)
            port = srv.address[1]
            threading.Thread(target=srv.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()
        elif kind == "ftp" and mode == "refuse":
            srv = RefusingServer(("127.0.0.1", 0), Refuse)
            port = srv.server_address[1]
            threading.Thread(target=srv.serve_forever, daemon=True).start()
        else:
            print("unknown listener %s" % spec, file=sys.stderr)
            sys.exit(2)
        lines.append("%s %s 127.0.0.1:%d" % (kind, mode, port))
    for line in lines:
        print(line)
    print("ready", flush=True)
    time.sleep(ARGS.exit_after)


if __name__ == "__main__":
    main()
