#!/usr/bin/python3
"""Lays out the page in build/web from what emcc made: the game's files, the page with the size of
each file (its loading bar counts every byte) and the build's version (the name of the offline
cache), the service worker, the web app manifest and its icons (drawn here: a brick on the
loading screen's blue), and beside every larger file its gzip and brotli forms for a server that
sends precompressed files (docs/WEB.md). Run by scripts/web-build.

Usage: app/web/package.py EMCC_OUTPUT_FOLDER SOURCE_FOLDER DESTINATION
"""

import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

GAME_FILES = ["brickworks.js", "brickworks.wasm", "brickworks.data"]
ICON_SIZES = [192, 512]
COMPRESSED = GAME_FILES + ["index.html", "sw.js", "manifest.webmanifest"]


def png(width, height, pixel):
    """An RGBA PNG of pixel(x, y) -> (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def brick_icon(size):
    """An orange brick with two studs on the page's dark blue; the brick keeps inside the middle
    80 % so a phone's round or squircle mask leaves it whole."""
    background, face, top, side = (29, 34, 48, 255), (240, 160, 48, 255), (250, 196, 96, 255), (196, 118, 28, 255)
    s = size / 100.0

    def inside(x, y, left, top_, right, bottom):
        return left * s <= x < right * s and top_ * s <= y < bottom * s

    def pixel(x, y):
        for cx in (38, 62):  # the studs: a lit top on a shaded rim
            if inside(x, y, cx - 8, 30, cx + 8, 36):
                return top
            if inside(x, y, cx - 8, 36, cx + 8, 42):
                return side
        if inside(x, y, 22, 42, 78, 50):
            return top
        if inside(x, y, 22, 50, 78, 70):
            return face
        if inside(x, y, 22, 70, 78, 74):
            return side
        return background

    return png(size, size, pixel)


def main(built, source, dest):
    os.makedirs(dest, exist_ok=True)
    for name in GAME_FILES:
        shutil.copyfile(os.path.join(built, name), os.path.join(dest, name))
    version = hashlib.sha256()
    for name in GAME_FILES:
        with open(os.path.join(dest, name), "rb") as f:
            version.update(f.read())
    version = version.hexdigest()[:12]
    sizes = {name: os.path.getsize(os.path.join(dest, name)) for name in GAME_FILES}

    with open(os.path.join(source, "index.html"), encoding="utf-8") as f:
        page = f.read()
    for placeholder in ("@BRICKWORKS_VERSION@", "@BRICKWORKS_FILE_SIZES@"):
        if placeholder not in page:
            sys.exit(f"app/web/package.py: the page has no {placeholder}")
    page = page.replace("@BRICKWORKS_VERSION@", version).replace("@BRICKWORKS_FILE_SIZES@", json.dumps(sizes))
    with open(os.path.join(dest, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@BRICKWORKS_VERSION@", version)
    with open(os.path.join(dest, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    shutil.copyfile(os.path.join(source, "manifest.webmanifest"), os.path.join(dest, "manifest.webmanifest"))
    for size in ICON_SIZES:
        with open(os.path.join(dest, f"icon-{size}.png"), "wb") as f:
            f.write(brick_icon(size))

    brotli = shutil.which("brotli")
    for name in COMPRESSED:
        path = os.path.join(dest, name)
        with open(path, "rb") as f, open(path + ".gz", "wb") as raw:
            with gzip.GzipFile(fileobj=raw, mode="wb", compresslevel=9, mtime=0) as out:
                shutil.copyfileobj(f, out)
        if brotli:
            subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)
    if not brotli:
        print("app/web/package.py: no brotli (scripts/setup-web installs it): gzip forms only")
    print(f"app/web/package.py: version {version}; " + ", ".join(f"{n} {sizes[n]} bytes" for n in GAME_FILES))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
