#!/usr/bin/env bash
# Sets up, builds the whole suite in Release and runs every test.
#   --sanitize:    instead builds the Qt-free modules with AddressSanitizer and
#                  UndefinedBehaviorSanitizer (clang), with their fuzz targets, and runs those tests
#                  and each fuzz target for a few seconds.
#   --sanitize-ui: instead builds the interface tests (Qt, offscreen) with the same sanitizers and
#                  runs them, so that a division by zero or a NaN cast in a painting rule fails.
# Under CI (CI=true) compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# KVQ_JOBS caps the parallel jobs on a shared machine.
jobs=${KVQ_JOBS:-$(nproc)}
werror=OFF
[ "${CI:-}" = true ] && werror=ON

case "${1:-}" in
--sanitize)
    dir=build/sanitize
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVQ_QT=OFF -DKVQ_SANITIZE=ON -DKVQ_FUZZ=ON -DKVQ_BENCH=OFF -DKVQ_WERROR=$werror \
        -DKVQ_FUZZ_SECONDS="${KVQ_FUZZ_SECONDS:-10}" >/dev/null
    cmake --build "$dir" -j "$jobs"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
    ;;
--sanitize-ui)
    dir=build/sanitize-ui
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVQ_QT=ON -DKVQ_SANITIZE=ON -DKVQ_BENCH=OFF -DKVQ_WERROR=$werror >/dev/null
    cmake --build "$dir" -j "$jobs" --target kvq_ui_test_targets
    # Qt and the font libraries keep caches for the life of the process: leaks are not checked here.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$dir" -L '^ui$' -j "$jobs" --output-on-failure --timeout 900
    ;;
*)
    dir=build/release
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVQ_WERROR=$werror >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
    ;;
esac
