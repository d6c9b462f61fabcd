#!/usr/bin/env bash
# Sets up, builds the suite and starts Kinora on a sample file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"

kinora=build/release/kinora/app/kinora
if [ ! -x "$kinora" ]; then
    echo "run: the suite is built in build/release; Kinora's window is not part of it yet."
    exit 0
fi
sample="${1:-../shared/corpus/c3d/Vicon.c3d}"
[ -f "$sample" ] || sample=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display here; starting Kinora under Xvfb (xvfb-run -a $kinora $sample)."
    exec xvfb-run -a "$kinora" ${sample:+"$(realpath "$sample")"}
fi
exec "$kinora" ${sample:+"$(realpath "$sample")"}
