#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-asan (or
# $MERVALIND_ASAN_BUILD_DIR) and runs the whole test suite there. Any sanitizer report ends the test that
# raised it with a failure. Leak reports are off: Qt keeps some allocations until the process ends.
# MERVALIND_JOBS (default: the number of cores) sets how many compile jobs and tests run at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
build="${MERVALIND_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${MERVALIND_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERVALIND_SANITIZE=ON \
        -DMERVALIND_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$jobs"
cd "$build"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 600
