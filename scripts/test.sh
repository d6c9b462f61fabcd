#!/usr/bin/env bash
# Sets up, builds the whole suite in Release and runs every test.
#   --sanitize: instead builds the Qt-free modules with AddressSanitizer and
#               UndefinedBehaviorSanitizer (clang), with their fuzz targets, and runs those tests
#               and each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# KVQ_JOBS caps the parallel jobs on a shared machine.
jobs=${KVQ_JOBS:-$(nproc)}
if [ "${1:-}" = "--sanitize" ]; then
    dir=build/sanitize
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVQ_QT=OFF -DKVQ_SANITIZE=ON -DKVQ_FUZZ=ON -DKVQ_BENCH=OFF \
        -DKVQ_FUZZ_SECONDS="${KVQ_FUZZ_SECONDS:-10}" >/dev/null
    cmake --build "$dir" -j "$jobs"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
else
    dir=build/release
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
fi
