"""Time from launch to the loaded Workspace view, through WebKitWebDriver.

The application is started by the driver (a test build lets it), and the page
is asked every few milliseconds whether the loaded Workspace is on screen: the
main screen with the Workspace's name in its sidebar. The driver is up before
the clock starts, so only the application's own start is timed.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request
from pathlib import Path

from processes import stop_process

POLL_INTERVAL = 0.005
LOADED = """
  const name = document.querySelector(".main-screen .main-sidebar-name");
  return !!(name && name.textContent.trim());
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Driver:
    def __init__(self, env, limit):
        self.port = free_port()
        self.limit = limit
        self.session = None
        self.proc = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 10
        while True:
            try:
                self.request("GET", "/status")
                return
            except OSError:
                if time.monotonic() > deadline:
                    self.close()
                    raise RuntimeError("WebKitWebDriver did not start")
                time.sleep(0.02)

    def request(self, method, route, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{route}", data=data, method=method,
                                         headers={"content-type": "application/json"} if data else {})
        try:
            with urllib.request.urlopen(request, timeout=self.limit) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"{method} {route}: {error.read().decode(errors='replace')[:500]}") from None

    def open(self, app):
        value = self.request("POST", "/session", {
            "capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": {"binary": str(app), "args": []}}}})
        self.session = value["sessionId"]

    def wait_loaded(self, deadline):
        while time.perf_counter() < deadline:
            if self.request("POST", f"/session/{self.session}/execute/sync", {"script": LOADED, "args": []}):
                return True
            time.sleep(POLL_INTERVAL)
        return False

    def end_session(self):
        if self.session:
            try:
                self.request("DELETE", f"/session/{self.session}")
            except (OSError, RuntimeError):
                pass
            self.session = None

    def close(self):
        self.end_session()
        stop_process(self.proc)


def stop_engine(home):
    """The engine outlives the application by design; a run must not leave it."""
    record = home / ".tavo" / "workspaces-v1" / "home" / ".tavo" / "workspace-runtime" / "serve-v2.json"
    try:
        pid = json.loads(record.read_text())["pid"]
        os.kill(pid, signal.SIGKILL)
    except (OSError, ValueError, KeyError):
        return
    try:
        os.waitpid(pid, 0)  # ours to reap when the caller is a child subreaper
    except ChildProcessError:
        pass


def time_loaded_workspace(app, env_for_home, engine_running, limit):
    """Seconds from launch to the loaded Workspace, or None when it never loaded.
    With `engine_running`, an earlier launch in the same home has started the
    engine and left it running, and only the second launch is timed."""
    home = Path(tempfile.mkdtemp(prefix="tavo-bench-"))
    driver = None
    try:
        env = env_for_home(home)
        driver = Driver(env, limit)
        if engine_running:
            driver.open(app)
            if not driver.wait_loaded(time.perf_counter() + limit):
                return None
            driver.end_session()
        start = time.perf_counter()
        driver.open(app)
        loaded = driver.wait_loaded(start + limit)
        return time.perf_counter() - start if loaded else None
    except (OSError, RuntimeError) as error:
        print(f"  loaded Workspace run failed: {error}")
        return None
    finally:
        if driver:
            driver.close()
        stop_engine(home)
        shutil.rmtree(home, ignore_errors=True)
