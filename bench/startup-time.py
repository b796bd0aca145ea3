#!/usr/bin/env python3
"""Start-up time of brickworks: from the moment the process is started to the log line of the
frame that builds level 1 (the level's first frame follows at once). Runs the game several times
and prints one JSON line per mode with the median and the slowest run, in milliseconds.
Windowed, the sound card opens beside the first frames rather than before them: the line also
gives when it was open (or found missing), so a machine without one (a CI box, Xvfb) shows its
driver probing there instead of in the time to the first frame.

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
SOUND_LINES = ("Sound on", "No sound")


def one_run(binary, windowed, save_dir):
    """(ms to level 1, ms to the sound card's opening or None, whether one opened)"""
    args = [binary, "--frames", "100000", "--save-dir", save_dir]
    if not windowed:
        args.append("--headless")
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    built = sound = None
    sound_on = False
    try:
        for line in proc.stderr:
            now = (time.perf_counter() - start) * 1000.0
            if built is None and LEVEL_BUILT in line:
                built = now
            elif sound is None and any(s in line for s in SOUND_LINES):
                sound, sound_on = now, "Sound on" in line
            if built is not None and (sound is not None or not windowed):
                return built, sound, sound_on
        if built is None:
            raise RuntimeError(f"{binary} ended without building level 1 (exit {proc.wait()})")
        return built, sound, sound_on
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
        runs = [one_run(a.binary, a.windowed, save_dir) for _ in range(a.runs)]
    times = [built for built, _, _ in runs]
    result = {"startup": "windowed" if a.windowed else "headless", "runs": a.runs,
              "median_ms": round(statistics.median(times), 1), "max_ms": round(max(times), 1)}
    sounds = [sound for _, sound, _ in runs if sound is not None]
    if a.windowed and sounds:
        result["sound_median_ms"] = round(statistics.median(sounds), 1)
        result["sound_card"] = "opened" if all(on for _, _, on in runs) else "none (the game ran silent)"
    print(json.dumps(result))


if __name__ == "__main__":
    main()
