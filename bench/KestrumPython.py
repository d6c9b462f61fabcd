"""Reads every point coordinate of the large synthetic file through the script bridge, as numpy
arrays, and compares the time with the same reads late-bound from C++ (bench_kestrum_dispatch).

    bench_kestrum_python [folder]   (the launcher the build writes beside the benchmarks)
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dispatch", required=True, help="the bench_kestrum_dispatch program")
    parser.add_argument("--library", required=True, help="libkestrum.so")
    parser.add_argument("folder", nargs="?", default=os.path.join(tempfile.gettempdir(),
                                                                   "kestrum-bench"))
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="kestrum_python_bench_")
    os.environ["XDG_CONFIG_HOME"] = home
    try:
        import kvq_com

        kvq_com.register_server(os.path.abspath(args.library))
        cpp = subprocess.run([args.dispatch, args.folder], check=True, capture_output=True,
                             text=True).stdout
        fields = dict(line.split("=", 1) for line in cpp.splitlines() if "=" in line)
        path, cpp_seconds = fields["file"], float(fields["seconds"])

        c3d = kvq_com.Dispatch("Kestrum.C3D")
        if c3d.Open(path, 3) != 0:
            print(f"the object could not open {path}")
            return 1
        points = c3d.GetNumber3DPoints()
        best, checksum = 1e9, 0.0
        for _ in range(3):
            start = time.perf_counter()
            for p in range(points):
                for cord in range(3):
                    values = c3d.GetPointDataEx(p, cord, -1, -1, 1)
                    checksum += float(values[-1])
            best = min(best, time.perf_counter() - start)
        size = os.path.getsize(path) / (1 << 20)
        print(f"File: {size:.0f} MB, {points} points (best of 3 runs, every coordinate array)")
        print(f"C++ through IDispatch:            {cpp_seconds:.3f} s")
        print(f"Python through the script bridge: {best:.3f} s ({best / cpp_seconds:.2f} x)")
        print(f"(checksums {float(fields['checksum']):.1f} / {checksum:.1f})")
        del c3d
        kvq_com.unregister_server(os.path.abspath(args.library))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
