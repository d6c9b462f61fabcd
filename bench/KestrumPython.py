"""Reads every point coordinate of the large synthetic file (1,300 points x 17,000 frames of PC
floats, 354 MB) through the script bridge, as numpy arrays, and compares the time with the floor
for the same result in numpy: numpy.fromfile of the raw float block plus one copied array a
coordinate. The same reads late-bound from C++ (bench_kestrum_dispatch) are shown beside them.
Each measurement runs in a fresh process, so that none of them finds the memory another left.

    bench_kestrum_python [folder]   (the launcher the build writes beside the benchmarks)
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time


def file_layout(path):
    """Points, frames and the first byte of the frame data, as the object reads the header."""
    import kvq_com

    c3d = kvq_com.Dispatch("Kestrum.C3D")
    if c3d.Open(path, 1) != 0:
        raise RuntimeError(f"the object could not open {path}")
    points = c3d.GetNumber3DPoints()
    frames = c3d.GetVideoFrame(1) - c3d.GetVideoFrame(0) + 1
    offset = (c3d.GetStartingRecord() - 1) * 512
    real = c3d.GetDataType() == 2 and c3d.GetAnalogChannels() == 0
    return points, frames, offset, real


def measure_bridge(path):
    """The open and every coordinate array; then both again in the same process."""
    import kvq_com

    fields = {}
    for run in ("", "again_"):
        c3d = kvq_com.Dispatch("Kestrum.C3D")
        start = time.perf_counter()
        if c3d.Open(path, 3) != 0:
            raise RuntimeError(f"the object could not open {path}")
        opened = time.perf_counter()
        checksum = 0.0
        for p in range(c3d.GetNumber3DPoints()):
            for cord in range(3):
                values = c3d.GetPointDataEx(p, cord, -1, -1, 1)
                checksum += float(values[-1])
        done = time.perf_counter()
        fields.update({run + "open": opened - start, run + "reads": done - opened,
                       run + "checksum": checksum})
        del c3d, values
    return fields


def measure_floor(path):
    """numpy.fromfile of the frame block and one copied column a coordinate; then again."""
    import numpy as np

    points, frames, offset, real = file_layout(path)
    if not real:
        raise RuntimeError("the floor needs a file of real point data without analog samples")
    fields = {}
    for run in ("", "again_"):
        start = time.perf_counter()
        block = np.fromfile(path, dtype="<f4", count=frames * points * 4, offset=offset)
        read = time.perf_counter()
        block = block.reshape(frames, points, 4)
        checksum = 0.0
        for p in range(points):
            for cord in range(3):
                values = np.ascontiguousarray(block[:, p, cord])
                checksum += float(values[-1])
        done = time.perf_counter()
        fields.update({run + "open": read - start, run + "reads": done - read,
                       run + "checksum": checksum})
        del block, values
    return fields


def fresh(kind, path):
    """One measurement in a new interpreter (argument vector, the environment of this one)."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--measure", kind, path],
                         check=True, capture_output=True, text=True).stdout
    return {k: float(v) for k, v in (line.split("=", 1) for line in out.splitlines() if "=" in line)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dispatch", help="the bench_kestrum_dispatch program")
    parser.add_argument("--library", help="libkestrum.so")
    parser.add_argument("--measure", choices=("bridge", "floor"), help=argparse.SUPPRESS)
    parser.add_argument("folder", nargs="?", default=os.path.join(tempfile.gettempdir(),
                                                                   "kestrum-bench"))
    args = parser.parse_args()
    if args.measure:
        fields = (measure_bridge if args.measure == "bridge" else measure_floor)(args.folder)
        for key, value in fields.items():
            print(f"{key}={value!r}")
        return 0
    if not args.dispatch or not args.library:
        parser.error("--dispatch and --library are needed")

    home = tempfile.mkdtemp(prefix="kestrum_python_bench_")
    os.environ["XDG_CONFIG_HOME"] = home
    try:
        import kvq_com

        kvq_com.register_server(os.path.abspath(args.library))
        cpp = subprocess.run([args.dispatch, args.folder], check=True, capture_output=True,
                             text=True).stdout
        fields = dict(line.split("=", 1) for line in cpp.splitlines() if "=" in line)
        path, cpp_seconds = fields["file"], float(fields["seconds"])

        floor = fresh("floor", path)
        bridge = fresh("bridge", path)
        size = os.path.getsize(path) / (1 << 20)
        print(f"File: {size:.0f} MB, {fields['points']} points, every coordinate array "
              "(a fresh process each; then the same again in that process)")
        for run, title in (("", "first"), ("again_", "again")):
            floor_total = floor[run + "open"] + floor[run + "reads"]
            bridge_total = bridge[run + "open"] + bridge[run + "reads"]
            print(f"{title}: numpy floor  fromfile {floor[run + 'open']:.3f} s + column copies "
                  f"{floor[run + 'reads']:.3f} s = {floor_total:.3f} s")
            print(f"{title}: script bridge  Open {bridge[run + 'open']:.3f} s + GetPointDataEx "
                  f"{bridge[run + 'reads']:.3f} s = {bridge_total:.3f} s "
                  f"({bridge_total / floor_total:.2f} x the floor; the arrays alone "
                  f"{bridge[run + 'reads'] / floor[run + 'reads']:.2f} x the copies)")
        print(f"C++ through IDispatch (reads, best of 3): {cpp_seconds:.3f} s")
        print(f"(checksums {float(fields['checksum']) / 3:.1f} / {bridge['checksum']:.1f} / "
              f"{floor['checksum']:.1f})")
        kvq_com.unregister_server(os.path.abspath(args.library))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
