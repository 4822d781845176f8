#!/usr/bin/env python3
"""Adds up the counts that ctest and the vitest runs printed into one closing line."""
import re
import sys


def strip_ansi(text):
    return re.sub(r"\x1b\[[0-9;]*m", "", text)


def ctest_counts(text):
    m = re.search(r"(\d+)% tests passed, (\d+) tests failed out of (\d+)", text)
    if not m:
        return 0, 1
    failed, total = int(m.group(2)), int(m.group(3))
    return total - failed, failed


def vitest_counts(text):
    m = re.search(r"^\s*Tests\s+(.*)$", text, re.M)
    if not m:
        return 0, 1
    passed = re.search(r"(\d+) passed", m.group(1))
    failed = re.search(r"(\d+) failed", m.group(1))
    return int(passed.group(1)) if passed else 0, int(failed.group(1)) if failed else 0


def main():
    status = int(sys.argv[1])
    passed = failed = 0
    logs = sys.argv[2:]
    readers = [ctest_counts] + [vitest_counts] * (len(logs) - 1)
    for path, reader in zip(logs, readers):
        with open(path, encoding="utf-8", errors="replace") as f:
            p, fl = reader(strip_ansi(f.read()))
        passed += p
        failed += fl
    if status and not failed:
        failed = 1
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
