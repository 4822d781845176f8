#!/usr/bin/env python3
"""Loopback HTTPS crash-report intake for the submission tests.

Usage: crash_intake_server.py DIR CERT KEY
Prints its port on the first line. Each request is appended to DIR/requests
as one JSON line (method, path, headers, body). The answer follows
DIR/scenario, read at each request, a JSON object:
  status, body        the reply (defaults 200 and a valid receipt)
  silent              accept the request and never answer
  stall_body          send the headers and part of the body, then stall
  redirect            "http" or "https": 307 to this server's path
Ends when its standard input closes, and after five minutes at most.
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time

DIR, CERT, KEY = sys.argv[1:4]
RECEIPT = '{"reportId":"r-1","status":"received","occurrenceCount":3}'


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        with open(os.path.join(DIR, "requests"), "a") as log:
            log.write(json.dumps({"method": "POST", "path": self.path, "headers": dict(self.headers.items()), "body": body}) + "\n")
        try:
            with open(os.path.join(DIR, "scenario")) as f:
                scenario = json.load(f)
        except FileNotFoundError:
            scenario = {}
        if scenario.get("silent"):
            time.sleep(30)
            return
        port = self.server.server_address[1]
        if scenario.get("redirect") and self.path == "/v1/desktop/crash-reports":
            self.send_response(307)
            self.send_header("Location", f"{scenario['redirect']}://127.0.0.1:{port}/moved")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        reply = scenario.get("body", RECEIPT).encode()
        self.send_response(scenario.get("status", 200))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        if scenario.get("stall_body"):
            self.wfile.write(reply[:3])
            self.wfile.flush()
            time.sleep(30)
            return
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def stop_when_parent_goes(server):
    sys.stdin.read()
    os._exit(0)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=stop_when_parent_goes, args=(server,), daemon=True).start()
threading.Timer(300, lambda: os._exit(0)).start()
print(server.server_address[1], flush=True)
server.serve_forever()
