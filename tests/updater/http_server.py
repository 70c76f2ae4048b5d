#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the updater's tests and benchmark.

Usage: http_server.py ROOT [LOG [PORT]]

Prints the port it listens on (PORT, or an ephemeral one) as the first line
of its output. Every request's path and User-Agent are appended to LOG, one
tab-separated line each. Paths:

  /NAME             the file ROOT/NAME, or 404
  /redirect/NAME    302 to /NAME
  /broken/NAME      200 announcing twice the file's length, half the file, then the connection closes
  /slow/NAME        200 with the whole file, sent in ten pieces a fifth of a second apart
  /stall/NAME       200 announcing the file, one byte, then nothing for a minute
  /trickle/NAME     200 announcing the file, then two bytes of it a second
  /crawl/NAME       200 announcing the file, then a thousand bytes of it a second
  /endless/NAME     200 announcing no length: the file, then 'x' for ever (until the client leaves)
  /announce/NAME    200 announcing 3 GiB, then the file, then the connection closes
  /unannounced/NAME 200 announcing no length: the file, then the connection closes
  /headers/NAME     200, then header lines for ever
  /status500/NAME   500
  /archive-only/KIND/NAME  /KIND/NAME, except that ver.txt is served as /ver.txt
"""

import http.server
import os
import sys
import time

ROOT = os.path.abspath(sys.argv[1])
LOG = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
# Programs built with the server's address in them need it on their port.
PORT = int(sys.argv[3]) if len(sys.argv) > 3 else 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def record(self):
        if LOG:
            with open(LOG, "a", encoding="utf-8") as f:
                f.write("%s\t%s\n" % (self.path, self.headers.get("User-Agent", "")))

    def file_for(self, name):
        path = os.path.realpath(os.path.join(ROOT, name.lstrip("/")))
        if not path.startswith(ROOT + os.sep) or not os.path.isfile(path):
            return None
        return path

    def send_plain(self, status, body, extra=()):
        self.send_response(status)
        for key, value in extra:
            self.send_header(key, value)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.record()
        request = self.path
        if request.startswith("/archive-only/"):
            # The fault hits the archive alone: the check before it succeeds.
            request = request[len("/archive-only"):]
            if request.rpartition("/")[2] == "ver.txt":
                request = "/ver.txt"
        kind, _, rest = request.lstrip("/").partition("/")
        if kind == "redirect":
            self.send_plain(302, b"moved\n", [("Location", "/" + rest)])
            return
        if kind == "status500":
            self.send_plain(500, b"internal error\n")
            return
        if kind == "headers":
            self.endless_headers()
            return
        if kind not in ("broken", "slow", "stall", "trickle", "crawl", "endless", "announce", "unannounced"):
            kind, rest = "plain", request
        path = self.file_for(rest)
        if path is None:
            self.send_plain(404, b"not found\n")
            return
        size = os.path.getsize(path)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if kind in ("endless", "unannounced"):
            self.send_header("Connection", "close")
            self.close_connection = True
        elif kind == "announce":
            self.send_header("Content-Length", str(3 << 30))
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(2 * size + 2 if kind == "broken" else size))
        self.end_headers()
        try:
            self.send_body(kind, path, size)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def endless_headers(self):
        try:
            self.send_response(200)
            self.flush_headers()
            line = b"X-Filler: " + b"f" * 100 + b"\r\n"
            while True:
                self.wfile.write(line * 100)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def send_body(self, kind, path, size):
        with open(path, "rb") as f:
            if kind in ("plain", "announce", "unannounced"):
                if size:
                    self.connection.sendfile(f)
            elif kind == "broken":
                self.wfile.write(f.read(size // 2 + 1))
                self.close_connection = True
            elif kind == "slow":
                data = f.read()
                step = max(1, len(data) // 10 + 1)
                for i in range(0, len(data), step):
                    time.sleep(0.2)
                    self.wfile.write(data[i:i + step])
            elif kind == "trickle":
                data = f.read()
                for i in range(0, len(data), 2):
                    self.wfile.write(data[i:i + 2])
                    self.wfile.flush()
                    time.sleep(1)
            elif kind == "crawl":
                data = f.read()
                for i in range(0, len(data), 100):
                    self.wfile.write(data[i:i + 100])
                    self.wfile.flush()
                    time.sleep(0.1)
            elif kind == "endless":
                if size:
                    self.connection.sendfile(f)
                filler = b"x" * 65536
                while True:
                    self.wfile.write(filler)
            else:
                self.wfile.write(f.read(1))
                time.sleep(60)
                self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", PORT), Handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
