#!/usr/bin/env python3
"""Start-up time of brickworks: from the moment the process is started to the log line of the
frame that builds level 1 (the level's first frame follows at once). Runs the game several times
and prints one JSON line per mode with the median and the slowest run, in milliseconds.

usage: bench/startup-time.py BRICKWORKS [--runs N] [--windowed]
Windowed runs need a display (run under xvfb-run)."""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

LEVEL_BUILT = "LevelMode: level 1 built"


def one_run(binary, windowed, save_dir):
    args = [binary, "--frames", "100000", "--save-dir", save_dir]
    if not windowed:
        args.append("--headless")
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        for line in proc.stderr:
            if LEVEL_BUILT in line:
                return (time.perf_counter() - start) * 1000.0
        raise RuntimeError(f"{binary} ended without building level 1 (exit {proc.wait()})")
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--windowed", action="store_true", help="open a window (needs DISPLAY)")
    a = parser.parse_args()
    if a.windowed and not os.environ.get("DISPLAY"):
        sys.exit("startup-time: --windowed needs a display (run it under xvfb-run)")
    with tempfile.TemporaryDirectory() as save_dir:
        one_run(a.binary, a.windowed, save_dir)  # the first run warms the file cache
        times = [one_run(a.binary, a.windowed, save_dir) for _ in range(a.runs)]
    print(json.dumps({"startup": "windowed" if a.windowed else "headless", "runs": a.runs,
                      "median_ms": round(statistics.median(times), 1), "max_ms": round(max(times), 1)}))


if __name__ == "__main__":
    main()
