#!/usr/bin/python3
"""Plays the web build in headless Chromium: serves build/web on 127.0.0.1, loads the page as a
portrait phone with touch, checks level 1 is drawn, drags the on-screen joystick with synthetic
touches and checks the character walked (the following camera moves the picture); then hides the
page (the pause notice saves the game), reloads it and checks the save came back from IndexedDB.

Speaks Chromium's DevTools protocol with python3-websocket.
Usage: tests/web/browser_test.py [build/web] (BRICKWORKS_WEB_SHOTS=DIR keeps the screenshots there)
"""

import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

WIDTH, HEIGHT, SCALE = 360, 640, 2  # a portrait phone's CSS size and pixel ratio


def decode_png(data):
    """8-bit RGB or RGBA, not interlaced (what Chromium's screenshots are): rows of (r, g, b)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG layout"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


class Page:
    """One tab, driven over its DevTools websocket; console lines and page errors are kept."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60)
        self.next_id = 0
        self.console, self.errors = [], []

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.note(message)

    def note(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append(text)
            print("  page:", text)
        elif method == "Runtime.exceptionThrown":
            self.errors.append(json.dumps(message["params"]["exceptionDetails"])[:400])

    def pump(self, seconds):
        """Lets the page run for `seconds` of real time, taking in its events."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.ws.settimeout(max(0.01, end - time.monotonic()))
            try:
                self.note(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                pass
        self.ws.settimeout(60)

    def wait_for_line(self, fragment, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if any(fragment in line for line in self.console):
                return next(line for line in self.console if fragment in line)
            if self.errors:
                raise AssertionError(f"page error while waiting for '{fragment}': {self.errors[0]}")
            self.pump(0.2)
        raise AssertionError(f"no console line with '{fragment}' within {seconds} s")

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def screenshot(self, keep_as=None):
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if keep_as:
            with open(keep_as, "wb") as f:
                f.write(png)
        return decode_png(png)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def changed_share(a, b):
    """Share of pixels (every 4th in each direction) that differ clearly between two pictures."""
    changed = total = 0
    for y in range(0, min(len(a), len(b)), 4):
        for x in range(0, min(len(a[y]), len(b[y])), 4):
            total += 1
            if sum(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 48:
                changed += 1
    return changed / total


def share_of(picture, looks_like):
    """Share of pixels (every 8th in each direction) for which `looks_like(r, g, b)` holds."""
    samples = [picture[y][x] for y in range(0, len(picture), 8) for x in range(0, len(picture[y]), 8)]
    return sum(1 for p in samples if looks_like(*p)) / len(samples)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_server(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile):
    chromium = shutil.which("chromium") or sys.exit("browser_test: no chromium (run scripts/setup-web)")
    args = [chromium, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            # WebGL 2 on the CPU: no GPU in CI.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            f"--window-size={WIDTH},{HEIGHT}", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
    browser = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    for _ in range(300):
        if os.path.exists(port_file) and open(port_file).read().count("\n") >= 1:
            port = int(open(port_file).read().split("\n")[0])
            return browser, port
        time.sleep(0.1)
    browser.kill()
    sys.exit("browser_test: chromium did not open its DevTools port")


def open_page(port, url):
    targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
    page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
    page.call("Runtime.enable")
    page.call("Page.enable")
    page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=SCALE, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Page.navigate", url=url)
    return page


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok:", what)


def run(folder):
    for name in ("index.html", "brickworks.js", "brickworks.wasm", "brickworks.data"):
        if not os.path.isfile(os.path.join(folder, name)):
            sys.exit(f"browser_test: {folder}/{name} is missing (run scripts/web-build)")
    server = start_server(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="brickworks-chromium-")
    browser, port = start_chromium(profile)
    try:
        page = open_page(port, url)
        page.wait_for_line("LevelMode: level 1 built", 90)
        check(any("no saved level" in line for line in page.console), "a first visit starts with no save")
        page.pump(1.5)
        check(page.evaluate("document.getElementById('loading').style.display") == "none",
              "the loading bar is gone once the content is in")
        size = page.evaluate("[Module.canvas.width, Module.canvas.height]")
        check(size == [WIDTH * SCALE, HEIGHT * SCALE], f"the canvas fills the portrait screen at full resolution {size}")

        shots = os.environ.get("BRICKWORKS_WEB_SHOTS")
        shot = (lambda name: os.path.join(shots, name)) if shots else (lambda name: None)
        # Level 1: green ground around the player, and the producers' first red and blue bricks
        # (they come within a few seconds of the level's start).
        for _ in range(20):
            still = page.screenshot(shot("level1.png"))
            ground = share_of(still, lambda r, g, b: g > 150 and r < 190 and b < 140)
            red = share_of(still, lambda r, g, b: r > 170 and g < 90 and b < 90)
            blue = share_of(still, lambda r, g, b: b > 170 and r < 90 and g < 150)
            if ground > 0.4 and red > 0.004 and blue > 0.004:
                break
            page.pump(0.5)
        check(ground > 0.4 and red > 0.004 and blue > 0.004,
              f"level 1 is drawn: ground {ground:.1%}, red bricks {red:.1%}, blue bricks {blue:.1%}")
        # The camera may still be settling on the player at the start: wait for a still picture.
        for _ in range(15):
            page.pump(1.0)
            idle = page.screenshot(shot("level1-standing.png"))
            idle_change = changed_share(still, idle)
            if idle_change < 0.1:
                break
            still = idle

        # Drag the joystick straight up from the lower middle of the screen for three seconds.
        x, y = WIDTH / 2, HEIGHT * 0.75
        page.touch("touchStart", x, y)
        for i in range(1, 31):
            page.touch("touchMove", x, y - min(i, 10) * 6)
            page.pump(0.1)
        moving = page.screenshot(shot("level1-walked.png"))
        page.touch("touchEnd", x, y - 60)
        page.pump(0.5)
        moved_change = changed_share(idle, moving)
        check(moved_change > max(0.1, 3 * idle_change),
              f"the character walks under the touch (picture changed {moved_change:.0%}, standing {idle_change:.0%})")
        check(not page.errors, f"no page errors {page.errors[:1]}")

        # Hiding the page is the pause notice: the game saves, and the save reaches IndexedDB.
        page.evaluate("""Object.defineProperty(document, 'hidden', {get: () => true, configurable: true});
                         Object.defineProperty(document, 'visibilityState', {get: () => 'hidden', configurable: true});
                         document.dispatchEvent(new Event('visibilitychange'));""")
        page.wait_for_line("SaveGameManager: level 1 saved to '/save/savegame.json'", 10)
        page.pump(1.0)
        check(not any("could not be stored" in line for line in page.console), "the save folder reached IndexedDB")
        page.console.clear()
        page.call("Page.reload", ignoreCache=True)
        line = page.wait_for_line("SaveGameManager: level", 90)
        check("level 1 loaded from '/save/savegame.json'" in line, f"after a reload the save is read back: {line}")
        check(not page.errors, f"no page errors {page.errors[:1]}")
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    started = time.monotonic()
    run(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "build", "web"))
    print(f"browser_test: passed in {time.monotonic() - started:.1f} s")
