"""uishot on the sample UI screen writes a PNG of the asked size that is not one flat colour; a
missing script, a failing script and an unwritable output each end with a clear error and no picture.

usage: uishot_picture.py UISHOT SOURCE_DIR"""

import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path


def png_pixels(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, as the rasterizer writes it."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    at, packed, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), f"{path}: depth {depth}, colour type {colour}"
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(packed), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), left), (abs(guess - up), up), (abs(guess - corner), corner),
                           key=lambda pair: pair[0])
                line[x] = (line[x] + near[1]) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def run(command):
    done = subprocess.run([str(part) for part in command], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def main():
    uishot, source = Path(sys.argv[1]), Path(sys.argv[2])
    sample = source / "sample/scripts/ui_screen.lua"
    scripts = source / "tests/app/scripts"
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        picture = Path(folder) / "screen.png"
        status, out, err = run([uishot, sample, picture, "--width", "320", "--height", "200"])
        if status != 0 or out.strip() != str(picture):
            problems.append(f"the sample: status {status}, printed {out!r}\n{err}")
        else:
            width, height, rows = png_pixels(picture)
            if (width, height) != (320, 200):
                problems.append(f"the sample's picture is {width} x {height}, not 320 x 200")
            colours = {row[x:x + 4] for row in rows for x in range(0, len(row), 4)}
            if len(colours) < 2:
                problems.append("the sample's picture is one flat colour")
        # (case, arguments, status, what the error says)
        failures = [
            ("a missing script", [Path(folder) / "missing.lua", picture], 2, "no script file"),
            ("a script whose main fails", [scripts / "main_fails.lua", Path(folder) / "a.png"], 1, "main fails"),
            ("a script that logs a later error", [scripts / "later_error.lua", Path(folder) / "b.png"], 1,
             "logged 1 error"),
            ("an unwritable output", [sample, Path(folder) / "no/such/folder/c.png"], 1, "cannot write"),
            ("a width over the limit", [sample, Path(folder) / "d.png", "--width", "9000"], 2, "at most 8192"),
        ]
        for case, arguments, expected, message in failures:
            status, out, err = run([uishot] + arguments)
            written = [name for name in ("a.png", "b.png", "d.png") if (Path(folder) / name).exists()]
            if status != expected or message not in err or written:
                problems.append(f"{case}: status {status} (not {expected}), pictures {written}, error:\n{err}")
    for problem in problems:
        print("uishot: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
