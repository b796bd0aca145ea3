#!/usr/bin/python3
"""Plays the web build in headless Chromium the way a phone player does, one scenario per
behaviour, on a 390 x 844 portrait phone at pixel ratio 3 with touch (and a 9:16 one):

- phone: a first visit draws level 1 at a render scale inside its limits; a touch drag walks the
  character and starts the page's audio; losing the focus shows the game paused, dimmed, until
  it is back; hiding the page saves and a reload reads the save back from IndexedDB.
- context: a lost WebGL context is restored and the level is drawn again.
- throttled: the frame times with the CPU slowed four times (printed, not judged).
- levels: every level of the list at 9:16 (started with "?level=N") is built and drawn with no
  console message at error level; log lines reach the console at their own level.
- customers: the customer level builds its navigation mesh, the auto-player ("?autoplay") gets a
  customer served with its effects heard, and the customers walk where they walk on the desktop
  (with --desktop).
- offline: with the server gone, a second visit starts from the service worker's cache.

Usage: tests/web/browser_test.py [build/web] [--desktop build/dev/app/brickworks]
BRICKWORKS_WEB_SHOTS=DIR keeps the screenshots there; BRICKWORKS_WEB_VERBOSE=1 prints the console.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time

from webpage import Browser, Server, changed_share, read_trace, share_of

PHONE = (390, 844, 3)  # a portrait phone's CSS size and pixel ratio
TALL = (360, 640, 2)  # 9:16
CUSTOMER_LEVEL = 5  # "Customer Yard": customers queue and walk on the navigation mesh
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok:", what)


def shot_path(name):
    shots = os.environ.get("BRICKWORKS_WEB_SHOTS")
    return os.path.join(shots, name) if shots else None


def level_one_drawn(page, name):
    """Green ground around the player and the producers' first red and blue bricks (they come
    within a few seconds of the level's start). Returns the last picture."""
    for _ in range(20):
        picture = page.screenshot(shot_path(name))
        ground = share_of(picture, lambda r, g, b: g > 150 and r < 190 and b < 140)
        red = share_of(picture, lambda r, g, b: r > 170 and g < 90 and b < 90)
        blue = share_of(picture, lambda r, g, b: b > 170 and r < 90 and g < 150)
        if ground > 0.4 and red > 0.004 and blue > 0.004:
            break
        page.pump(0.5)
    check(ground > 0.4 and red > 0.004 and blue > 0.004,
          f"level 1 is drawn ({name}): ground {ground:.1%}, red bricks {red:.1%}, blue bricks {blue:.1%}")
    return picture


def audio_state(page):
    return page.evaluate("(function () { for (var id in AL.contexts) return AL.contexts[id].audioCtx.state;"
                         " return 'none'; })()")


def listen(page):
    """From now on `window.loudest` is the loudest sample the game's sound has reached the
    page's output with."""
    page.evaluate("""(function () {
        var ctx = AL.currentCtx, listener = ctx.audioCtx.createAnalyser();
        ctx.gain.connect(listener);
        window.loudest = 0;
        var samples = new Float32Array(listener.fftSize);
        setInterval(function () {
            listener.getFloatTimeDomainData(samples);
            for (var i = 0; i < samples.length; ++i) window.loudest = Math.max(window.loudest, Math.abs(samples[i]));
        }, 10);
    })()""")


def phone(browser, server):
    """First visit, touch walk, sound after the touch, save across a reload. Returns the page."""
    width, height, scale = PHONE
    page = browser.open(server.url(), *PHONE)
    page.wait_for_line("LevelMode: level 1 built", 90)
    check(any("no saved level" in line for line in page.console), "a first visit starts with no save")
    page.pump(1.0)
    check(page.evaluate("document.getElementById('loading').style.display") == "none",
          "the loading bar is gone once the game is in")
    css = page.evaluate("[Module.canvas.clientWidth, Module.canvas.clientHeight]")
    check(css == [width, height], f"the canvas fills the portrait screen {css}")
    buffer = page.evaluate("[Module.canvas.width, Module.canvas.height]")
    ratio = buffer[0] / width
    check(0.74 <= ratio <= scale and abs(buffer[1] - height * ratio) <= 2,
          f"the drawing buffer {buffer} is the screen at a render scale from 0.75 to {scale} ({ratio:.2f})")
    still = level_one_drawn(page, "phone-level1.png")
    for _ in range(15):  # the camera may still be settling on the player: wait for a still picture
        page.pump(1.0)
        idle = page.screenshot(shot_path("phone-standing.png"))
        idle_change = changed_share(still, idle)
        if idle_change < 0.1:
            break
        still = idle

    # A phone's browser starts the page's audio suspended until the player's first gesture;
    # headless Chromium lets it run, so it is suspended here as a phone would have it.
    page.evaluate("AL.currentCtx.audioCtx.suspend()", wait=True)
    check(audio_state(page) == "suspended", "the page's audio waits for the player's first touch")
    # Drag the joystick straight up from the lower middle of the screen for three seconds.
    x, y = width / 2, height * 0.75
    page.touch("touchStart", [(1, x, y)])
    for i in range(1, 31):
        page.touch("touchMove", [(1, x, y - min(i, 10) * 6)])
        page.pump(0.1)
    moving = page.screenshot(shot_path("phone-walked.png"))
    page.touch("touchEnd", [])
    page.pump(0.5)
    moved_change = changed_share(idle, moving)
    check(moved_change > max(0.1, 3 * idle_change),
          f"the character walks under the touch (picture changed {moved_change:.0%}, standing {idle_change:.0%})")
    check(audio_state(page) == "running", "the touch started the page's audio")
    check(not page.errors, f"no page errors {page.errors[:1]}")

    # Losing the focus pauses as on the desktop: the last picture dims under "Paused" and stays
    # so, the game standing still, until the focus is back.
    lit_grass = lambda r, g, b: g > 150 and r < 190 and b < 140  # noqa: E731
    page.evaluate("window.dispatchEvent(new Event('blur'))")
    page.pump(0.5)
    paused = page.screenshot(shot_path("phone-paused.png"))
    page.pump(1.0)
    still_paused = page.screenshot(shot_path("phone-still-paused.png"))
    check(share_of(paused, lit_grass) < 0.05 < share_of(moving, lit_grass) * 0.5,
          f"out of focus the picture is dimmed (lit grass {share_of(paused, lit_grass):.0%}, "
          f"{share_of(moving, lit_grass):.0%} before)")
    check(share_of(paused, lambda r, g, b: r > 200 and g > 200 and b > 200) > 0.002,
          "the dimmed picture says Paused")
    check(changed_share(paused, still_paused) < 0.01, "while out of focus nothing moves")
    page.evaluate("window.dispatchEvent(new Event('focus'))")
    page.pump(1.0)
    back = page.screenshot(shot_path("phone-focused.png"))
    check(share_of(back, lit_grass) > 0.4, f"with the focus back the game goes on ({share_of(back, lit_grass):.0%})")

    # Hiding the page is the pause notice: the game saves, and the save reaches IndexedDB.
    page.console.clear()  # the focus loss saved too
    page.evaluate("""Object.defineProperty(document, 'hidden', {get: () => true, configurable: true});
                     Object.defineProperty(document, 'visibilityState', {get: () => 'hidden', configurable: true});
                     document.dispatchEvent(new Event('visibilitychange'));""")
    page.wait_for_line("SaveGameManager: level 1 saved to '/save/savegame.json'", 10)
    page.wait_until("AL.currentCtx.audioCtx.state == 'suspended'", 5, "the hidden page's audio still runs")
    check(True, "the hidden page's audio is suspended")
    page.pump(1.0)
    check(not any("could not be stored" in line for line in page.console), "the save folder reached IndexedDB")
    page.console.clear()
    page.call("Page.reload", ignoreCache=True)
    line = page.wait_for_line("SaveGameManager: level", 90)
    check("level 1 loaded from '/save/savegame.json'" in line, f"after a reload the save is read back: {line}")
    page.wait_for_line("LevelMode: level 1 built", 30)
    check(not page.errors, f"no page errors {page.errors[:1]}")
    return page


def context(page):
    """A lost WebGL context: nothing drawn until the browser restores it, then the level again."""
    page.evaluate("window.loseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                  " loseContext.loseContext()")
    page.wait_for_line("The WebGL context was lost", 10)
    page.pump(1.0)
    page.evaluate("loseContext.restoreContext()")
    page.wait_for_line("The WebGL context was restored", 10)
    page.pump(1.0)
    level_one_drawn(page, "phone-restored.png")
    check(not page.errors and not any(kind == "error" for kind, _, _ in page.levels),
          "the game played on through the lost context with no error")


def throttled(page):
    """Frame times with the CPU four times slower, as on a modest phone: printed."""
    page.call("Emulation.setCPUThrottlingRate", rate=4)
    page.pump(4.0)
    stats = page.evaluate("Module.frameStats")
    page.call("Emulation.setCPUThrottlingRate", rate=1)
    check(stats and stats["intervalMs"] > 0, "the page reports its frame times")
    print(f"frame times at 4x CPU throttle: {stats['intervalMs']:.1f} ms a frame ({1000 / stats['intervalMs']:.0f} fps),"
          f" game work {stats['workMs']:.2f} ms, render scale {stats['scale']:.2f} ({stats['width']} x {stats['height']})")


def levels(browser, server):
    """Every level of the list at 9:16: built, drawn, and no console message at error level."""
    with open(os.path.join(ROOT, "content", "data", "LevelGenerator.json")) as f:
        count = len(json.load(f)["fields"]["levels"])
    page = browser.open("about:blank", *TALL)
    for level in range(1, count + 1):
        page.console.clear()
        page.levels.clear()
        query = f"?level={level}" + ("&mistyped" if level == 1 else "")
        page.call("Page.navigate", url=server.url(query))
        page.wait_for_line(f"LevelFlow: level {level} ", 60)
        page.pump(1.0)
        if level == 1:
            level_one_drawn(page, "tall-level1.png")
            kinds = {kind for kind, text, _ in page.levels if "LevelMode: level 1 built" in text or
                     "is not a parameter of the game" in text}
            check(kinds == {"info", "warning"}, f"log lines reach the console at their own level {sorted(kinds)}")
        else:
            picture = page.screenshot(shot_path(f"tall-level{level}.png"))
            top = max(share_of(picture, lambda r, g, b, c=c: (r // 32, g // 32, b // 32) == c)
                      for c in {(p[0] // 32, p[1] // 32, p[2] // 32) for row in picture[::40] for p in row[::40]})
            check(top < 0.9, f"level {level} is drawn (its commonest colour covers {top:.0%})")
        errors = [text for kind, text, _ in page.levels if kind == "error"]
        check(not errors and not page.errors, f"level {level}: no console message at error level {errors[:1]}")
    browser.close_page(page)


def customer_arrivals(trace):
    return [(e["state"], e["at"]) for e in trace if e["event"] == "customer_arrived"]


def customers(browser, server, desktop):
    """The customer level: its navigation mesh, a customer served, and the effects heard as the
    auto-player picks bricks up and hands them over (after a tap has started the audio)."""
    page = browser.open(server.url(f"?level={CUSTOMER_LEVEL}&autoplay&trace"), *PHONE)
    line = page.wait_for_line("NavMeshSurface on", 60)
    check("navigation mesh built" in line or "navigation mesh loaded" in line,
          f"the customer level has its navigation mesh: {line}")
    listen(page)
    page.touch("touchStart", [(1, 40, PHONE[1] - 40)])
    page.touch("touchEnd", [])
    loudest = page.wait_until("window.loudest > 0.01 && window.loudest", 30, "no sound reached the page's output")
    check(loudest > 0.01, f"the effects are heard (loudest sample {loudest:.2f})")
    # Served, the first customer walks out along the mesh to the exit, and the next moves up to
    # the counter.
    try:
        page.wait_until("(function () { try { var t = FS.readFile('/trace.jsonl', {encoding: 'utf8'});"
                        " return ['customer_served', 'Exiting', 'Shopping'].every(function (w) {"
                        " return t.indexOf('\"' + w + '\"') >= 0; }); } catch (e) { return false; } })()",
                        120, "no customer was served, walked out and was followed at the counter")
    except AssertionError as e:
        events = {}
        for event in read_trace(page):
            name = event["event"] + (f" {event['state']}" if "state" in event else "")
            events[name] = events.get(name, 0) + 1
        raise AssertionError(f"{e}; the trace holds {events}; the page's last lines: {page.console[-5:]}"
                             f"; frames: {page.evaluate('Module.frameStats')}") from None
    check(True, "the auto-player got a customer served; it walked out and the next moved up")
    page.screenshot(shot_path("phone-customers.png"))
    web = customer_arrivals(read_trace(page))
    browser.close_page(page)
    if not desktop:
        print("note: no --desktop given; the customers' walks are not compared with the desktop's")
        return
    with tempfile.TemporaryDirectory(prefix="brickworks-web-trace-") as folder:
        path = os.path.join(folder, "trace.jsonl")
        run = subprocess.run([desktop, "--headless", "--level", str(CUSTOMER_LEVEL), "--autoplay", "--levels", "1",
                              "--trace", path], check=True, capture_output=True, text=True)
        with open(path) as f:
            desk = customer_arrivals([json.loads(line) for line in f if line.strip()])
    desk_mesh = next((l for l in run.stderr.splitlines() if "NavMeshSurface on" in l), "")
    check(mesh_of(line) == mesh_of(desk_mesh) != "", f"the mesh is the desktop's: {mesh_of(desk_mesh)} polygons")
    # The browser's frames are real time, the desktop's a fixed step, so the customers come in a
    # little another order and the line grows to other lengths; the first place in line, the
    # counter and the exit are every run's: there each stops where one stops on the desktop.
    def near(w, d):
        return w[0] == d[0] and max(abs(a - b) for a, b in zip(w[1], d[1])) < 0.05

    compared = [w for w in web if w[0] != "Entering"] + web[:1]
    unmatched = [w for w in compared if not any(near(w, d) for d in desk)]
    check({w[0] for w in compared} == {"Entering", "Shopping", "Exiting"} and not unmatched,
          f"the customers walk to the first place, the counter and the exit as on the desktop "
          f"({len(compared)} arrivals compared; unmatched {unmatched})")


def mesh_of(line):
    """The polygon count of a mesh's log line, built or loaded from its baked file."""
    found = re.search(r"\((\d+) polygons", line)
    return found.group(1) if found else ""


def cached_files(page):
    """Once the page's service worker is ready: how many files its caches hold."""
    return page.evaluate("""navigator.serviceWorker.ready.then(function () {
        return caches.keys().then(function (names) {
            return Promise.all(names.map(function (n) { return caches.open(n).then(function (c) { return c.keys(); }); }));
        }).then(function (lists) { return [].concat.apply([], lists).length; });
    })""", wait=True)


def offline(browser, server, context, cached):
    """The service worker has the build: with the server gone a second visit still starts."""
    check(cached >= 8, f"the service worker is ready and the build is in the cache ({cached} files)")
    server.stop()
    second = browser.open(server.url(), *PHONE, context=context)
    second.wait_for_line("LevelMode: level 1 built", 60)
    level_one_drawn(second, "phone-offline.png")
    check(not second.errors, "a second visit starts offline")


def main():
    args = sys.argv[1:]
    desktop = None
    if "--desktop" in args:
        at = args.index("--desktop")
        desktop = args[at + 1]
        del args[at:at + 2]
    folder = args[0] if args else os.path.join(ROOT, "build", "web")
    server = Server(folder)
    browser = Browser()
    try:
        print("== phone")
        page = phone(browser, server)
        print("== context")
        context(page)
        print("== throttled")
        throttled(page)
        # The first visit's tab goes (one game at a time in the browser); its context, with the
        # service worker and its cache, stays for the offline visit.
        context_id, cached = page.context, cached_files(page)
        browser.close_page(page)
        print("== levels")
        levels(browser, server)
        print("== customers")
        customers(browser, server, desktop)
        print("== offline")
        offline(browser, server, context_id, cached)
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    started = time.monotonic()
    main()
    print(f"browser_test: passed in {time.monotonic() - started:.1f} s")
