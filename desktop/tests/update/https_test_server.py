#!/usr/bin/env python3
"""Loopback HTTPS server for the updater tests.

Usage: https_test_server.py ROOT CERT KEY
Serves the files of ROOT by name and prints its port on the first line.
  /NAME                 the file
  /redirect/NAME        302 to /NAME on this server
  /redirect-http/NAME   302 to /NAME over plain HTTP
  /truncated/NAME       announces the whole file, sends half, closes
Ends when its standard input closes, and after five minutes at most.
"""
import http.server
import os
import ssl
import sys
import threading

ROOT, CERT, KEY = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        route, _, name = self.path.lstrip("/").rpartition("/")
        name = os.path.basename(name)
        port = self.server.server_address[1]
        if route in ("redirect", "redirect-http"):
            scheme = "https" if route == "redirect" else "http"
            self.send_response(302)
            self.send_header("Location", f"{scheme}://127.0.0.1:{port}/{name}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        path = os.path.join(ROOT, name)
        if route not in ("", "truncated") or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2] if route == "truncated" else data)
        self.close_connection = True

    def log_message(self, *args):
        pass


def stop_when_parent_goes(server):
    sys.stdin.read()
    server.shutdown()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=stop_when_parent_goes, args=(server,), daemon=True).start()
threading.Timer(300, server.shutdown).start()
print(server.server_address[1], flush=True)
server.serve_forever()
os._exit(0)
