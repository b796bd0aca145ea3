"""What the browser test and the load benchmark share: build/web served on 127.0.0.1 the way a
real server should serve it (the precompressed forms when the browser takes them, and the server
can be stopped to play offline), Debian's chromium started headless, and a tab driven over
Chromium's DevTools protocol (python3-websocket) with its console lines and page errors kept.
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

GAME_FILES = ("index.html", "brickworks.js", "brickworks.wasm", "brickworks.data", "sw.js")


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


class BuildHandler(http.server.SimpleHTTPRequestHandler):
    """Serves a file's ".br" or ".gz" form, with its Content-Encoding, to a browser that takes
    it (what docs/WEB.md asks of a real server); the query ("?v=…") names the same file."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".js": "text/javascript", ".data": "application/octet-stream"})

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                f = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return f
        return super().send_head()

    def log_message(self, *args):
        pass


class Server:
    """build/web on 127.0.0.1 at a port of its own; `stop` takes it off the network for good."""

    def __init__(self, folder):
        for name in GAME_FILES:
            if not os.path.isfile(os.path.join(folder, name)):
                sys.exit(f"webpage: {folder}/{name} is missing (run scripts/web-build)")
        handler = functools.partial(BuildHandler, directory=folder)
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.running = True

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def stop(self):
        if self.running:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.running = False


class Page:
    """One tab, driven over its DevTools websocket; console lines (with their level) and page
    errors are kept, and the network's finished loads with the bytes they took."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console, self.levels, self.errors, self.loads = [], [], [], []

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
            params = message["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append(text)
            self.levels.append((params["type"], text, params.get("timestamp", 0)))
            if os.environ.get("BRICKWORKS_WEB_VERBOSE"):
                print(f"  page {params['type']}:", text)
        elif method == "Runtime.exceptionThrown":
            self.errors.append(json.dumps(message["params"]["exceptionDetails"])[:400])
        elif method == "Network.loadingFinished":
            self.loads.append(message["params"])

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

    def wait_until(self, expression, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = self.evaluate(expression)
            if value:
                return value
            self.pump(0.2)
        raise AssertionError(f"{what}: not within {seconds} s")

    def evaluate(self, expression, wait=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression[:60]}…: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def screenshot(self, keep_as=None):
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        if keep_as:
            with open(keep_as, "wb") as f:
                f.write(png)
        return decode_png(png)

    def touch(self, kind, points):
        """`points`: (id, x, y) of every finger on the screen after the event (none for the last
        lift); Chromium works out which changed."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, x, y in points])

    def close(self):
        self.ws.close()


class Browser:
    """Debian's chromium, headless with WebGL on SwiftShader (no GPU needed), on a fresh profile.
    Each `open` is a tab in a browser context of its own (its own storage, caches and service
    workers) unless it is given the context of an earlier tab."""

    def __init__(self):
        chromium = shutil.which("chromium") or sys.exit("webpage: no chromium (run scripts/setup-web)")
        self.profile = tempfile.mkdtemp(prefix="brickworks-chromium-")
        args = [chromium, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
                # WebGL 2 on the CPU: no GPU in CI.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().count("\n") >= 1:
                lines = open(port_file).read().split("\n")
                self.port = int(lines[0])
                self.browser_ws = websocket.create_connection(f"ws://127.0.0.1:{self.port}{lines[1]}",
                                                              timeout=60, suppress_origin=True)
                self.next_id = 0
                return
            time.sleep(0.1)
        self.close()
        sys.exit("webpage: chromium did not open its DevTools port")

    def command(self, method, **params):
        self.next_id += 1
        self.browser_ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.browser_ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def open(self, url, width, height, scale, context=None, network=False):
        """A phone-like tab (touch, `scale` device pixels per CSS pixel) showing `url`."""
        if context is None:
            context = self.command("Target.createBrowserContext")["browserContextId"]
        target = self.command("Target.createTarget", url="about:blank", browserContextId=context)["targetId"]
        page = Page(f"ws://127.0.0.1:{self.port}/devtools/page/{target}")
        page.context, page.target = context, target
        page.call("Runtime.enable")
        page.call("Page.enable")
        if network:
            page.call("Network.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Page.navigate", url=url)
        return page

    def close_page(self, page):
        page.close()
        self.command("Target.closeTarget", targetId=page.target)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def read_trace(page):
    """The game's event trace of a page opened with "?trace", one dict per event."""
    text = page.evaluate("(function () { try { return FS.readFile('/trace.jsonl', {encoding: 'utf8'}); }"
                         " catch (e) { return ''; } })()") or ""
    return [json.loads(line) for line in text.splitlines() if line.strip()]


