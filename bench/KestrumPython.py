"""Reads point coordinates through the script bridge as numpy arrays and compares the time with
numpy making the same arrays itself, each measurement in a fresh interpreter, the two sides in
interleaved pairs (A B, B A, ...), the ratio taken pair by pair; medians and spreads printed:

- the large synthetic file (1,300 points x 17,000 frames of PC floats, 354 MB): Kestrum's Open
  and every coordinate array against numpy.fromfile of the frame block alone (the floor), with
  the column copies numpy needs for the same arrays on a line of their own;
- a script's loop over typical trials (1,300 points x 170 frames, 3.5 MB; 100 files, each
  opened 5 times): 500 times Open, one GetPointDataEx array a coordinate, Close, against 500
  times numpy.fromfile of the file's frame block and one copied array a coordinate.

The same late-bound reads from C++ (bench_kestrum_dispatch) are shown beside them.

    bench_kestrum_python [--pairs N] [folder]   (the launcher the build writes beside the
                                                 benchmarks)
"""

import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TRIAL_FILES = 100
TRIAL_ROUNDS = 5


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
    c3d.Close()
    if not real:
        raise RuntimeError("numpy needs a file of real point data without analog samples")
    return points, frames, offset


def bridge_read(c3d, path):
    if c3d.Open(path, 3) != 0:
        raise RuntimeError(f"the object could not open {path}")
    checksum = 0.0
    for p in range(c3d.GetNumber3DPoints()):
        for cord in range(3):
            values = c3d.GetPointDataEx(p, cord, -1, -1, 1)
            checksum += float(values[-1])
    c3d.Close()
    return checksum


def numpy_read(np, path, points, frames, offset, copies=True):
    block = np.fromfile(path, dtype="<f4", count=frames * points * 4, offset=offset)
    checksum = 0.0
    if copies:
        block = block.reshape(frames, points, 4)
        for p in range(points):
            for cord in range(3):
                values = np.ascontiguousarray(block[:, p, cord])
                checksum += float(values[-1])
    return checksum


def trial_paths(folder):
    paths = sorted(glob.glob(os.path.join(folder, "trial*.c3d")))[:TRIAL_FILES]
    return paths * TRIAL_ROUNDS


def measure(kind, where):
    """One measurement in this (fresh) interpreter: the seconds of the work alone."""
    import numpy as np
    import kvq_com

    if kind in ("bridge", "bridge-loop"):
        c3d = kvq_com.Dispatch("Kestrum.C3D")
        paths = [where] if kind == "bridge" else trial_paths(where)
        start = time.perf_counter()
        checksum = sum(bridge_read(c3d, path) for path in paths)
        seconds = time.perf_counter() - start
    else:
        paths = [where] if kind in ("fromfile", "copies") else trial_paths(where)
        points, frames, offset = file_layout(paths[0])
        copies = kind != "fromfile"
        start = time.perf_counter()
        checksum = sum(numpy_read(np, path, points, frames, offset, copies) for path in paths)
        seconds = time.perf_counter() - start
    return seconds, checksum


def fresh(kind, where):
    """One measurement in a new interpreter (argument vector, the environment of this one)."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--measure", kind, where],
                         check=True, capture_output=True, text=True).stdout
    fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return float(fields["seconds"]), float(fields["checksum"])


def pairs(a, b, where, count):
    """Interleaved pairs of fresh interpreters: the ratios a / b pair by pair, and the times."""
    ratios, times_a, times_b, sums = [], [], [], set()
    for i in range(count):
        if i % 2 == 0:
            ta, sa = fresh(a, where)
            tb, sb = fresh(b, where)
        else:
            tb, sb = fresh(b, where)
            ta, sa = fresh(a, where)
        ratios.append(ta / tb)
        times_a.append(ta)
        times_b.append(tb)
        sums.add(round(sa, 1))
    return ratios, times_a, times_b, sums


def show(what, result, target=""):
    ratios, times_a, times_b, _ = result
    print(f"  {what:<52} {statistics.median(ratios):5.2f}  ({min(ratios):4.2f}-{max(ratios):4.2f})"
          f"  {target:<8} {statistics.median(times_a):8.4f} s  floor {statistics.median(times_b):8.4f} s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dispatch", help="the bench_kestrum_dispatch program")
    parser.add_argument("--library", help="libkestrum.so")
    parser.add_argument("--pairs", type=int, default=7)
    parser.add_argument("--measure", help=argparse.SUPPRESS)
    parser.add_argument("folder", nargs="?", default=os.path.join(tempfile.gettempdir(),
                                                                   "kestrum-bench"))
    args = parser.parse_args()
    if args.measure:
        seconds, checksum = measure(args.measure, args.folder)
        print(f"seconds={seconds!r}\nchecksum={checksum!r}")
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
        made = subprocess.run([args.dispatch, args.folder, "--trials", str(TRIAL_FILES)],
                              check=True, capture_output=True, text=True).stdout
        trials = dict(line.split("=", 1) for line in made.splitlines() if "=" in line)["trials"]

        load = os.getloadavg()
        print(f"Script bridge against numpy, {args.pairs} interleaved pairs of fresh interpreters "
              f"a ratio; load average {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}")
        size = os.path.getsize(path) / 1e6
        print(f"  {'ratio':<52} {'median':>5}  {'spread':>11}  {'target':<8} {'step':>10}  "
              f"{'floor':>14}")
        big = pairs("bridge", "fromfile", path, args.pairs)
        show(f"Open + every array / numpy.fromfile, {size:.0f} MB", big)
        copies = pairs("copies", "fromfile", path, args.pairs)
        show(f"numpy.fromfile + column copies / fromfile alone", copies)
        loop = pairs("bridge-loop", "numpy-loop", trials, args.pairs)
        show(f"{TRIAL_FILES * TRIAL_ROUNDS} trials of 3.5 MB: bridge loop / numpy loop", loop,
             "<= 1.5")
        per = statistics.median(loop[1]) / (TRIAL_FILES * TRIAL_ROUNDS) * 1e3
        per_np = statistics.median(loop[2]) / (TRIAL_FILES * TRIAL_ROUNDS) * 1e3
        print(f"  a trial: bridge {per:.2f} ms, numpy {per_np:.2f} ms")
        print(f"  C++ through IDispatch, every array of the {size:.0f} MB file (best of 3): "
              f"{cpp_seconds:.3f} s")
        print(f"  (checksums: large file {sorted(big[3])} / {sorted(copies[3])}, "
              f"loop {sorted(loop[3])})")
        kvq_com.unregister_server(os.path.abspath(args.library))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
