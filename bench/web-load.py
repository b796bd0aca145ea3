#!/usr/bin/python3
"""A first visit to the web build on a modest phone: Chromium's network emulation at 10 Mbps down
with 40 ms of latency and its CPU four times slower, a fresh browser context (nothing cached, no
service worker), the 390 x 844 page at pixel ratio 3. Measures, from the start of the navigation:
the bytes transferred over the network, the game's first frame ("brickworks-first-frame" on the
page's timeline: the loading scene) and the log line of level 1 built. Runs it several times
and prints one JSON line with the medians and the slowest, and whether the targets hold (at most
1 MB transferred, the first frame within 2 s).

usage: bench/web-load.py [build/web] [--runs N]
The server sends the gzip forms, as a real server would over plain HTTP (docs/WEB.md)."""

import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from webpage import Browser, Server  # noqa: E402

MEGABIT = 1_000_000 / 8
TARGET_BYTES = 1_000_000
TARGET_FIRST_FRAME_MS = 2000


def one_visit(browser, server):
    page = browser.open("about:blank", 390, 844, 3, network=True)
    page.call("Network.emulateNetworkConditions", offline=False, latency=40, downloadThroughput=10 * MEGABIT,
              uploadThroughput=5 * MEGABIT)
    page.call("Emulation.setCPUThrottlingRate", rate=4)
    page.loads.clear()
    page.call("Page.navigate", url=server.url())
    page.wait_for_line("LevelMode: level 1 built", 120)
    first = page.wait_until("(function () { var m = performance.getEntriesByName('brickworks-first-frame');"
                            " return m.length ? m[0].startTime : 0; })()", 30, "no first frame")
    origin = page.evaluate("performance.timeOrigin")
    built = next(t for kind, text, t in page.levels if "LevelMode: level 1 built" in text) - origin
    page.pump(0.5)
    transferred = sum(load.get("encodedDataLength", 0) for load in page.loads)
    browser.close_page(page)
    return transferred, first, built


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    server = Server(args.folder)
    browser = Browser()
    try:
        visits = [one_visit(browser, server) for _ in range(args.runs)]
    finally:
        browser.close()
        server.stop()
    transferred = max(v[0] for v in visits)
    first = [v[1] for v in visits]
    built = [v[2] for v in visits]
    print(json.dumps({
        "runs": args.runs, "network": "10 Mbps down, 40 ms", "cpu": "4x slower",
        "transferred_bytes": transferred,
        "first_frame_ms": {"median": round(statistics.median(first)), "slowest": round(max(first))},
        "level_built_ms": {"median": round(statistics.median(built)), "slowest": round(max(built))},
        "targets_met": transferred <= TARGET_BYTES and max(first) <= TARGET_FIRST_FRAME_MS,
    }))


if __name__ == "__main__":
    main()
