#!/usr/bin/python3
"""The debug page's inspector (scripts/web-build --inspector), in headless Chromium as a portrait
phone with touch: the page shows its "Inspector" button, a tap on it draws the panel over the
game (its dark window covers the left of the picture), the panel takes a finger on its "Pause"
box (the game's time stops: the picture holds still), and a second tap on the button closes it.

Usage: tests/web/inspector_test.py [build/web-inspector] (BRICKWORKS_WEB_SHOTS=DIR keeps the pictures)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import check, shot_path  # noqa: E402
from webpage import Browser, Server, changed_share, share_of  # noqa: E402

WIDTH, HEIGHT, SCALE = 360, 640, 2  # CSS pixels and the render scale the page is fixed at


def panel_share(picture):
    """Share of the left half's pixels that are the panel's dark grey-blue."""
    half = [row[:len(row) // 2] for row in picture]
    return share_of(half, lambda r, g, b: r < 70 and g < 70 and b < 90 and abs(r - g) < 25)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web-inspector"
    server = Server(folder)
    browser = Browser()
    try:
        page = browser.open(server.url(f"?scale={SCALE}"), WIDTH, HEIGHT, SCALE)
        page.wait_for_line("LevelMode: level 1 built", 90)
        page.pump(2.0)
        check(page.evaluate("!document.getElementById('inspector').hidden"), "the debug page shows its Inspector button")
        closed = page.screenshot(shot_path("inspector-closed.png"))
        page.evaluate("document.getElementById('inspector').click()")
        page.pump(1.0)
        opened = page.screenshot(shot_path("inspector-open.png"))
        check(panel_share(opened) > panel_share(closed) + 0.3,
              f"the panel is drawn over the game ({panel_share(closed):.0%} -> {panel_share(opened):.0%} of the left half)")
        # "Pause" is the panel's first box, under its title bar: ImGui's sizes, grown with the
        # drawing buffer's height as the page's panel grows them.
        grow = max(1.0, min(3.0, HEIGHT * SCALE / 960))
        x, y = (8 + 16 * grow) / SCALE, (8 + 32 * grow) / SCALE
        page.touch("touchStart", [(1, x, y)])
        page.pump(0.2)
        page.touch("touchEnd", [])
        page.pump(1.0)
        first = page.screenshot(shot_path("inspector-paused.png"))
        page.pump(1.5)
        later = page.screenshot()
        check(changed_share(first, later) < 0.01, "a finger on Pause stops the game: the picture holds still")
        page.evaluate("document.getElementById('inspector').click()")
        page.pump(1.0)
        check(panel_share(page.screenshot()) < panel_share(opened) - 0.3, "a second tap on the button closes it")
        check(not page.errors, f"no page errors {page.errors}")
        print("inspector_test: passed")
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    main()
