#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite twice: the normal build with g++, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on) with clang, so that the code and
# the tests build warning-free under both compilers; the normal one also plays the web page (scripts/web.sh)
# in headless Chromium. Any failure fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# The web page: built into build-web (its libraries once per folder) and played in headless Chromium
# by the normal build's suite (tests/web), beside the other tests.
"$here/scripts/web.sh" "$here/build-web"
# Both package lists and the tests, whatever a build folder was configured with before.
"$here/scripts/setup.sh" --packages game,tests,web-tests "$here/build" -DTIDEWAR_TESTS=ON \
  -DTIDEWAR_WEB_BUILD="$here/build-web"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
# The compilers as cache settings rather than CC and CXX, which an existing build folder would ignore.
"$here/scripts/setup.sh" --packages game,tests "$here/build-asan" -DTIDEWAR_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWAR_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" -LE no-sanitizer
"$here/scripts/fuzz.sh"
