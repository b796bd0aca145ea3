#!/usr/bin/python3
"""The debug page's inspector (scripts/web-build --inspector), in headless Chromium as a portrait
phone with touch: the page shows its "Inspector" button, a tap on it draws the panel over the
game (its dark window covers the left of the picture), the panel takes a tap on its "Pause" box
(the game's time stops: the picture holds still), and a second tap on the button closes it.

Usage: tests/web/inspector_test.py [build/web-inspector] (BRICKWORKS_WEB_SHOTS=DIR keeps the pictures)
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (HEIGHT, WIDTH, changed_share, check, open_page, share_of,  # noqa: E402
                          start_chromium, start_server)


def panel_share(picture):
    """Share of the left half's pixels that are the panel's dark grey-blue."""
    half = [row[:len(row) // 2] for row in picture]
    return share_of(half, lambda r, g, b: r < 70 and g < 70 and b < 90 and abs(r - g) < 25)


def run(folder):
    server = start_server(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="brickworks-chromium-")
    browser, port = start_chromium(profile)
    shots = os.environ.get("BRICKWORKS_WEB_SHOTS")
    shot = (lambda name: os.path.join(shots, name)) if shots else (lambda name: None)
    try:
        page = open_page(port, url)
        page.wait_for_line("LevelMode: level 1 built", 90)
        page.pump(2.0)
        check(page.evaluate("!document.getElementById('inspector').hidden"), "the debug page shows its Inspector button")
        closed = page.screenshot(shot("inspector-closed.png"))
        page.evaluate("document.getElementById('inspector').click()")
        page.pump(1.0)
        opened = page.screenshot(shot("inspector-open.png"))
        check(panel_share(opened) > panel_share(closed) + 0.3,
              f"the panel is drawn over the game ({panel_share(closed):.0%} -> {panel_share(opened):.0%} of the left half)")
        # "Pause" is the panel's first box, under its title bar (ImGui's sizes, scaled with the page).
        scale = max(1.0, HEIGHT * 2 / 960)
        x, y = (8 + 16 * scale) / 2, (8 + 32 * scale) / 2
        page.touch("touchStart", x, y)
        page.pump(0.2)
        page.touch("touchEnd", x, y)
        page.pump(1.0)
        first = page.screenshot(shot("inspector-paused.png"))
        page.pump(1.5)
        later = page.screenshot()
        check(changed_share(first, later) < 0.01, "a tap on Pause stops the game: the picture holds still")
        page.evaluate("document.getElementById('inspector').click()")
        page.pump(1.0)
        check(panel_share(page.screenshot()) < panel_share(opened) - 0.3, "a second tap on the button closes it")
        print("inspector_test: passed")
    finally:
        browser.kill()
        server.shutdown()


if __name__ == "__main__":
    run(sys.argv[1] if len(sys.argv) > 1 else "build/web-inspector")
