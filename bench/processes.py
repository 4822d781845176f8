"""Stopping what a benchmark started."""
import subprocess


def stop_process(proc, timeout=5):
    """Asks a process to end, and kills it when it has not within `timeout` seconds."""
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
