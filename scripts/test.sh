#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite through
# ctest: once in a plain build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer (set CARDMILL_SKIP_SANITIZE=1 to skip the
# second run). Any failing test or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDMILL_WERROR=$werror
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${CARDMILL_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARDMILL_SANITIZE=ON \
        -DCARDMILL_BENCH=OFF -DCARDMILL_WERROR=$werror
  cmake --build build-asan -j "$jobs"
  # Any report, leaks included, fails the test that caused it.
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
