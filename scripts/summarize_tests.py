#!/usr/bin/env python3
"""Adds up the counts that ctest and the vitest runs printed into one closing line."""
import re
import sys


def strip_ansi(text):
    return re.sub(r"\x1b\[[0-9;]*m", "", text)


def ctest_counts(text):
    m = re.search(r"(\d+)% tests passed, (\d+) tests failed out of (\d+)", text)
    if not m:
        return 0, 1, 0
    failed, total = int(m.group(2)), int(m.group(3))
    # Skipped tests count neither as passed nor as failed in ctest's total.
    skipped = len(re.findall(r"^\s*\d+ - .*\(Skipped\)\s*$", text, re.M))
    return total - failed - skipped, failed, skipped


def vitest_counts(text):
    m = re.search(r"^\s*Tests\s+(.*)$", text, re.M)
    if not m:
        return 0, 1, 0

    def count(word):
        found = re.search(rf"(\d+) {word}", m.group(1))
        return int(found.group(1)) if found else 0

    return count("passed"), count("failed"), count("skipped") + count("todo")


def main():
    status = int(sys.argv[1])
    passed = failed = skipped = 0
    logs = sys.argv[2:]
    readers = [ctest_counts] + [vitest_counts] * (len(logs) - 1)
    for path, reader in zip(logs, readers):
        with open(path, encoding="utf-8", errors="replace") as f:
            p, fl, sk = reader(strip_ansi(f.read()))
        passed += p
        failed += fl
        skipped += sk
    if status and not failed:
        failed = 1
    print(f"{passed} passed, {failed} failed, {skipped} skipped")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
