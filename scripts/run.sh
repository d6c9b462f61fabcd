#!/usr/bin/env bash
# Sets up, builds the suite and starts one of its programs, Kinora by default:
#   bash scripts/run.sh [kinora|stavlo|gaitsmith|strideko|seekwell] [FILE]
# Kinora opens a sample file when none is given. Without a display the program runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

program=kinora
case "${1:-}" in
kinora | stavlo | gaitsmith | strideko | seekwell)
    program=$1
    shift
    ;;
esac
file="${1:-}"
if [ -z "$file" ] && [ "$program" = kinora ]; then
    file=../shared/corpus/c3d/Vicon.c3d
    [ -f "$file" ] || file=""
fi
if [ -n "$file" ] && [ ! -e "$file" ]; then
    echo "run: $file does not exist" >&2
    exit 1
fi

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"

exe=build/release/$program/app/$program
if [ ! -x "$exe" ]; then
    echo "run: the suite is built in build/release; the $program program is not built yet."
    exit 0
fi
args=()
[ -n "$file" ] && args+=("$(realpath "$file")")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display here; starting $program under Xvfb (xvfb-run -a $exe ${args[*]:-})."
    exec xvfb-run -a "$exe" "${args[@]}"
fi
exec "$exe" "${args[@]}"
