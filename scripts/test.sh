#!/usr/bin/env bash
# Builds everything and runs every test: native (GoogleTest), end-to-end
# (the real window under Xvfb, through CTest) and front end (Vitest).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" test || { echo "0 passed, 1 failed, 0 skipped"; exit 1; }

logs="$here/build/test/logs"
mkdir -p "$logs"
status=0

# Format: the native tree as .clang-format lays it out.
"$here/scripts/check-format.sh" 2>&1 | tail -20 | tee "$logs/format.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "format: run scripts/check-format.sh --fix"; status=1; }

# Lint: the front end's ESLint rules must report no errors.
(cd "$here/web" && npm run --silent lint) 2>&1 | tee "$logs/lint.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "lint: errors above"; status=1; }

(cd "$here/build/test" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300) 2>&1 | tee "$logs/ctest.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || status=1

(cd "$here/web" && TAVO_FAKE_ENGINE_EXE="$here/build/test/tools/fake-engine/tavo" npx vitest run --reporter=default) 2>&1 | tee "$logs/vitest.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || status=1

# Screens in headless Chromium against the built front end, native side
# mocked; the Workspace screens talk to the fake engine.
(cd "$here/web" && TAVO_FAKE_ENGINE_EXE="$here/build/test/tools/fake-engine/tavo" npm run --silent test:e2e) 2>&1 | tee "$logs/screens.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || status=1

exec python3 "$here/scripts/summarize_tests.py" "$status" "$logs/ctest.log" "$logs/vitest.log" "$logs/screens.log"
