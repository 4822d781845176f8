#!/usr/bin/env python3
"""Start-up benchmark: the application against a bare WebKitGTK window.

Both load the same front end and exit once the page says it is ready. Each
run gets a fresh HOME and XDG directories; runs alternate between the two.
Reported per program: median wall time from spawn to exit, and the peak
memory of its whole process tree (web processes included). In the same run,
the time from launch to the loaded Workspace view, once with the engine
already running and once with the engine started by the application.
"""
import argparse
import ctypes
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from engine_start import time_engine_start
from loaded_workspace import time_loaded_workspace
from processes import stop_process

SAMPLE_INTERVAL = 0.005
PR_SET_CHILD_SUBREAPER = 36
DRIVER_PID = os.getpid()


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read()
    except OSError:
        return None
    # The command name may hold spaces and parentheses; fields follow the last ')'.
    return int(stat[stat.rindex(b")") + 2 :].split(b" ", 2)[1])


def memory_of(pid):
    """(VmRSS, VmHWM) in KiB; None once the process is gone or a zombie."""
    try:
        with open(f"/proc/{pid}/status", "rb") as f:
            status = f.read()
    except OSError:
        return None
    fields = {}
    for line in status.splitlines():
        if line.startswith((b"VmRSS:", b"VmHWM:")):
            key, value = line.split(b":", 1)
            fields[key] = int(value.split()[0])
    if b"VmRSS" not in fields:
        return None
    return fields[b"VmRSS"], fields.get(b"VmHWM", fields[b"VmRSS"])


class ProcessTree:
    """Everything a run started. The driver is a child subreaper, so processes
    whose parent died are re-parented to it and still counted."""

    def __init__(self, root, existing):
        self.root = root
        self.live = {root}
        self.seen = {root}
        self.ignored = set(existing)

    def discover(self):
        for pid in sorted(int(n) for n in os.listdir("/proc") if n.isdigit()):
            if pid in self.seen or pid in self.ignored:
                continue
            parent = parent_of(pid)
            if parent is None:
                continue
            if parent in self.seen or parent == DRIVER_PID:
                self.seen.add(pid)
                self.live.add(pid)
            else:
                self.ignored.add(pid)

    def sample(self):
        """Sum of RSS over the tree and the largest peak RSS of one process."""
        total = largest = 0
        for pid in list(self.live):
            memory = memory_of(pid)
            if memory is None:
                self.reap(pid)
                continue
            total += memory[0]
            largest = max(largest, memory[1])
        return total, largest

    def reap(self, pid):
        if pid == self.root:
            return  # waited for by its Popen, which needs its exit status
        try:
            done, _ = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            done = pid  # not ours to wait for: its parent reaps it
        if done == pid or not os.path.exists(f"/proc/{pid}"):
            self.live.discard(pid)

    def kill(self):
        for pid in list(self.live):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 2
        while self.live and time.monotonic() < deadline:
            for pid in list(self.live):
                self.reap(pid)
            time.sleep(SAMPLE_INTERVAL)


def fresh_environment(base, home):
    env = dict(base)
    env["HOME"] = str(home)
    for name, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                      ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state"),
                      ("XDG_RUNTIME_DIR", "run")):
        path = home / sub
        path.mkdir(parents=True, mode=0o700)
        env[name] = str(path)
    return env


def run_once(command, base_env, limit):
    home = Path(tempfile.mkdtemp(prefix="tavo-bench-"))
    try:
        env = fresh_environment(base_env, home)
        existing = {int(n) for n in os.listdir("/proc") if n.isdigit()}
        with open(home / "stderr.log", "w+b") as err:
            start = time.perf_counter()
            proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, start_new_session=True)
            pidfd = os.pidfd_open(proc.pid)
            tree = ProcessTree(proc.pid, existing)
            elapsed = status = None
            peak_total = peak_single = 0
            try:
                while True:
                    tree.discover()
                    total, single = tree.sample()
                    peak_total, peak_single = max(peak_total, total), max(peak_single, single)
                    if elapsed is None:
                        if select.select([pidfd], [], [], SAMPLE_INTERVAL)[0]:
                            elapsed = time.perf_counter() - start
                            status = proc.wait()
                            tree.live.discard(proc.pid)
                    elif not tree.live:
                        break
                    else:
                        time.sleep(SAMPLE_INTERVAL)
                    if time.perf_counter() - start > limit:
                        break
            finally:
                os.close(pidfd)
                timed_out = bool(tree.live) or elapsed is None
                tree.kill()
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
            err.seek(0)
            errors = err.read().decode(errors="replace")
        ok = not timed_out and status == 0
        if not ok:
            why = "timed out" if timed_out else f"exit status {status}"
            print(f"  {Path(command[0]).name}: {why}\n{errors}", file=sys.stderr)
        return {"ok": ok, "seconds": elapsed, "total_kib": peak_total, "single_kib": peak_single,
                "processes": len(tree.seen)}
    finally:
        shutil.rmtree(home, ignore_errors=True)


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = f.readline().strip()
    if not display:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, f":{display}"


def start_session_bus(env):
    """A session bus of our own, so no run starts one that outlives it."""
    read_end, write_end = os.pipe()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                           pass_fds=[write_end], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        address = f.readline().strip()
    if not address:
        bus.kill()
        sys.exit("dbus-daemon did not start")
    return bus, address


def median_of(runs, key):
    return statistics.median(run[key] for run in runs)


def report_workspace(loaded, bare):
    bare_ms = median_of(bare, "seconds") * 1000
    print(f"\n{'to the loaded Workspace (ms)':34}{'app':>10}{'bare':>10}{'app/bare':>10}")
    for label, key in (("engine already running", "attach"), ("engine started by the app", "start")):
        if not loaded[key]:
            print(f"{label:34}{'-':>10}")
            continue
        ms = statistics.median(loaded[key]) * 1000
        print(f"{label:34}{ms:10.1f}{bare_ms:10.1f}{ms / bare_ms:10.2f}")
    if loaded["start"] and loaded["engine"]:
        # The floor when the app starts the engine: the bare window, then the engine's own start.
        engine_ms = statistics.median(loaded["engine"]) * 1000
        ms = statistics.median(loaded["start"]) * 1000
        floor = bare_ms + engine_ms
        print(f"{'engine started, against bare':34}{ms:10.1f}{floor:10.1f}{ms / floor:10.2f}"
              f"   (+ the engine's own start, {engine_ms:.1f} ms)")


def report(results):
    app, bare = results["app"], results["bare"]
    rows = [("start-up to renderer_ready (ms)", "seconds", 1000.0),
            ("process tree peak RSS (MiB)", "total_kib", 1 / 1024),
            ("largest process peak RSS (MiB)", "single_kib", 1 / 1024)]
    print(f"\nmedians of {len(app)} app and {len(bare)} bare runs")
    print(f"{'':34}{'app':>10}{'bare':>10}{'app/bare':>10}")
    for label, key, scale in rows:
        a, b = median_of(app, key), median_of(bare, key)
        print(f"{label:34}{a * scale:10.1f}{b * scale:10.1f}{a / b:10.2f}")
    print(f"{'processes':34}{max(r['processes'] for r in app):10d}{max(r['processes'] for r in bare):10d}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path, help="CMake build directory of a TAVO_TEST_BUILD")
    parser.add_argument("--runs", type=int, default=8, help="runs of each program (default 8)")
    parser.add_argument("--dist", type=Path, help="built front end (default: the one the build embedded)")
    parser.add_argument("--limit", type=float, default=30.0, help="seconds before a run is killed")
    parser.add_argument("--no-workspace", action="store_true", help="skip the loaded Workspace timings")
    args = parser.parse_args()

    args.dist = args.dist or args.build / "web-dist"
    app = args.build / "desktop" / "tavo-desktop"
    bare = args.build / "bench" / "tavo-bare-window"
    engine = args.build / "desktop" / "tavo"
    for exe in (app, bare, engine):
        if not os.access(exe, os.X_OK):
            sys.exit(f"{exe} is missing: build the tree first (see bench/README.md)")
    if (args.dist / "index.html").stat().st_mtime > app.stat().st_mtime:
        print("warning: the front end is newer than the application's embedded copy; rebuild it", file=sys.stderr)

    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("could not become a child subreaper")

    helpers = []
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
    try:
        if not env.get("DISPLAY"):
            xvfb, env["DISPLAY"] = start_xvfb()
            helpers.append(xvfb)
        bus, env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(env)
        helpers.append(bus)

        commands = {
            "app": ([str(app)], dict(env, TAVO_TEST_EXIT_AFTER_RENDERER_READY="1")),
            "bare": ([str(bare), str(args.dist.resolve())], env),
        }
        results = {"app": [], "bare": []}
        loaded = {"attach": [], "start": [], "engine": []}
        failed = 0
        for i in range(args.runs):
            # Alternate which goes first so neither always follows the other.
            for name in ("app", "bare") if i % 2 == 0 else ("bare", "app"):
                command, run_env = commands[name]
                run = run_once(command, run_env, args.limit)
                status = "" if run["ok"] else "  FAILED"
                ms = f"{run['seconds'] * 1000:8.1f} ms" if run["seconds"] is not None else "       - ms"
                print(f"run {i + 1:2d} {name:4} {ms}  tree {run['total_kib'] / 1024:7.1f} MiB  "
                      f"largest {run['single_kib'] / 1024:7.1f} MiB  {run['processes']} processes{status}")
                if run["ok"]:
                    results[name].append(run)
                else:
                    failed += 1
            if args.no_workspace:
                continue
            for key, engine_running in (("attach", True), ("start", False)):
                seconds = time_loaded_workspace(app, lambda home: fresh_environment(env, home), engine_running, args.limit)
                shown = f"{seconds * 1000:8.1f} ms" if seconds is not None else "       - ms  FAILED"
                print(f"run {i + 1:2d} loaded Workspace, {'engine running' if engine_running else 'engine started'}: {shown}")
                if seconds is None:
                    failed += 1
                else:
                    loaded[key].append(seconds)
            seconds = time_engine_start(engine, lambda home: fresh_environment(env, home), args.limit)
            print(f"run {i + 1:2d} the engine's own start: " + (f"{seconds * 1000:8.1f} ms" if seconds is not None else "       - ms  FAILED"))
            if seconds is None:
                failed += 1
            else:
                loaded["engine"].append(seconds)
        if not results["app"] or not results["bare"]:
            sys.exit("no successful runs of one of the programs")
        report(results)
        if not args.no_workspace:
            report_workspace(loaded, results["bare"])
        return 1 if failed else 0
    finally:
        for helper in reversed(helpers):
            stop_process(helper)


if __name__ == "__main__":
    sys.exit(main())
