#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest; then builds again with
# the address, leak and undefined-behaviour sanitizers and runs the same tests there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
# A failing test does not stop the sanitizer stage: one run reports both.
status=0
ctest --preset default || status=1

# A sanitizer report fails the test it happens in, child processes included. Leaks inside the system's
# window, GL and audio drivers are not ours to fix: tools/lsan.supp names those libraries only.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan >/dev/null
cmake --build --preset asan

# Tests that load the window, GL or audio drivers carry the CTest label `driver` (tests/CMakeLists.txt).
# Mesa is built without frame pointers: its leaks have no usable stack, no suppression can name the
# library, and its threads alive at exit can crash the leak checker itself. Those tests run with every
# check but the leak check; every other test keeps it.
echo "Sanitizer build: tests labelled 'driver' run without the leak check (driver leaks have no stack to suppress by)"
ctest --preset asan -LE driver || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --preset asan -L driver || status=1

# The game for a phone's browser: the emscripten build, the suites that run under node and the page in
# headless Chromium on 127.0.0.1; its headless races are compared with the desktop build's above.
bash tools/web.sh --test || status=1
exit $status
