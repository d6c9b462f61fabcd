#!/usr/bin/env bash
# Sets up, builds the whole suite in Release and runs every test.
#   --sanitize:    instead builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
#                  (clang) in one build folder and runs them: the Qt-free tests and each fuzz
#                  target for a few seconds (leaks checked), then the interface tests (Qt,
#                  offscreen), so that a division by zero or a NaN cast in a painting rule fails.
#   --sanitize-core, --sanitize-ui: only the first or only the second half of that.
# Under CI (CI=true) compiler warnings are errors.
# Both builds are unity builds (each target's sources compiled in batches, far less compile time
# on a clean build); KVQ_UNITY=OFF turns that off for day-to-day work, where one changed file
# then recompiles alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# KVQ_JOBS caps the parallel jobs on a shared machine.
jobs=${KVQ_JOBS:-$(nproc)}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
unity=${KVQ_UNITY:-ON}

case "${1:-}" in
--sanitize | --sanitize-core | --sanitize-ui)
    # One build with the sanitizers serves the Qt-free tests, the fuzz targets and the interface
    # tests: the Qt-free modules are compiled once, and the programs themselves are not linked.
    dir=build/sanitize
    # Line tables are all a sanitizer's report needs (functions, files and lines, inlined frames
    # too); full debug information would make this build a sixth slower on a two-core machine.
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
        -DKVQ_QT=ON -DKVQ_SANITIZE=ON -DKVQ_FUZZ=ON -DKVQ_BENCH=OFF -DKVQ_WERROR=$werror \
        -DKVQ_UNITY="$unity" -DKVQ_FUZZ_SECONDS="${KVQ_FUZZ_SECONDS:-10}" >/dev/null
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    if [ "$1" != --sanitize-ui ]; then
        cmake --build "$dir" -j "$jobs" --target kvq_core_test_targets kvq_fuzz_targets
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
            ctest --test-dir "$dir" -L '^(core|fuzz)$' -j "$jobs" --output-on-failure --timeout 900
    fi
    if [ "$1" != --sanitize-core ]; then
        cmake --build "$dir" -j "$jobs" --target kvq_ui_test_targets
        # Qt and the font libraries keep caches for the life of the process: leaks are not
        # checked here.
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
            ctest --test-dir "$dir" -L '^ui$' -j "$jobs" --output-on-failure --timeout 900
    fi
    ;;
*)
    dir=build/release
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVQ_WERROR=$werror \
        -DKVQ_UNITY="$unity" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
    ;;
esac
