"""The engine's own start: from spawn to its discovery record, for the fake
engine beside the application, started the way the application starts it."""
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from processes import stop_process

POLL_INTERVAL = 0.002


def time_engine_start(engine, env_for_home, limit):
    """Seconds until the engine has published its discovery record, or None."""
    home = Path(tempfile.mkdtemp(prefix="tavo-bench-"))
    root = home / "root"
    record = root / "home" / ".tavo" / "workspace-runtime" / "serve-v2.json"
    proc = None
    try:
        env = env_for_home(home)
        # The application hands the engine a root it has made.
        root.mkdir(mode=0o700)
        start = time.perf_counter()
        proc = subprocess.Popen([str(engine), "workspace", "serve", "--root", str(root), "--port", "0"], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        while time.perf_counter() - start < limit:
            # Published by a rename, so a record that is there is whole.
            if record.exists():
                return time.perf_counter() - start
            if proc.poll() is not None:
                return None
            time.sleep(POLL_INTERVAL)
        return None
    finally:
        if proc and proc.poll() is None:
            stop_process(proc)
        shutil.rmtree(home, ignore_errors=True)
