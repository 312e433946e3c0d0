#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite twice: the normal build with g++, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on) with clang, so that the code and
# the tests build warning-free under both compilers; the normal one also plays the web page in headless
# Chromium when the tree builds it (scripts/web.sh). Any failure fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# The web page, when the tree builds one: built into build-web (its libraries once per folder) and
# played in headless Chromium by the normal build's suite (tests/web), beside the other tests.
lists=game,tests
web_args=()
if [ -x "$here/scripts/web.sh" ]; then
  "$here/scripts/web.sh" "$here/build-web"
  lists=game,tests,web-tests
  web_args=(-DTIDEWAR_WEB_BUILD="$here/build-web")
fi
# Both package lists and the tests, whatever a build folder was configured with before.
"$here/scripts/setup.sh" --packages "$lists" "$here/build" -DTIDEWAR_TESTS=ON "${web_args[@]}"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
# The compilers as cache settings rather than CC and CXX, which an existing build folder would ignore.
"$here/scripts/setup.sh" --packages game,tests "$here/build-asan" -DTIDEWAR_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWAR_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" -LE no-sanitizer
"$here/scripts/fuzz.sh"
