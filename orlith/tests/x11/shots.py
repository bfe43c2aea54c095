"""Screenshots of the test's X server compared with golden PNGs, without an imaging library.

A shot is (width, height, rows of RGB bytes). Goldens are written as plain 8-bit RGB PNGs and read
back by the same code; ORLITH_UPDATE_GOLDEN=1 writes the shot in the golden's place instead.
"""

import ctypes
import os
import struct
import time
import zlib

# Read at once: the journeys clear the environment's ORLITH_ variables before they start Orlith.
updating = os.environ.get("ORLITH_UPDATE_GOLDEN") == "1"


def grab(xtest, x, y, width, height):
    """The screen's pixels in a rectangle, as (width, height, rows)."""
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    x11 = xtest.x11
    image = x11.XGetImage(xtest.display, x11.XDefaultRootWindow(xtest.display), x, y, width, height, all_planes,
                          z_pixmap)
    if not image:
        raise RuntimeError("the screen cannot be read")
    # XImage: width, height, xoffset, format, then the data pointer, ..., bytes_per_line at 44.
    data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p)).contents.value
    bytes_per_line = ctypes.cast(image + 44, ctypes.POINTER(ctypes.c_int)).contents.value
    raw = ctypes.string_at(data, bytes_per_line * height)
    rows = []
    for row in range(height):
        line = raw[row * bytes_per_line:row * bytes_per_line + 4 * width]
        # A 24-bit screen keeps 32 bits a pixel, BGRX.
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    return width, height, rows


def steady(xtest, region):
    """The region's pixels once two grabs a quarter second apart agree (the last grab after ten
    seconds of change)."""
    last = None
    for _ in range(40):
        time.sleep(0.25)
        shot = grab(xtest, *region)
        if shot == last:
            return shot
        last = shot
    return last


def write_png(path, shot):
    width, height, rows = shot

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_png(path):
    """A PNG this module wrote (8-bit RGB, no filtering), as (width, height, rows)."""
    with open(path, "rb") as file:
        data = file.read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    return width, height, [raw[row * stride + 1:(row + 1) * stride] for row in range(height)]


def differing(a, b, tolerance):
    """How many channel values of two shots of one size differ by more than `tolerance`."""
    if a[:2] != b[:2]:
        return None
    return sum(1 for ra, rb in zip(a[2], b[2]) if ra != rb for va, vb in zip(ra, rb) if abs(va - vb) > tolerance)


def keep_for_looking(name, shot):
    """Writes `shot` outside the tree, to be looked at beside a golden or after a failed step."""
    seen = os.path.join(os.environ.get("TMPDIR", "/tmp"), "orlith-shots", name + ".png")
    os.makedirs(os.path.dirname(seen), exist_ok=True)
    write_png(seen, shot)
    return seen


def matches_golden(name, shot, tolerance=8):
    """Whether `shot` matches golden/<name>.png beside this file; the reason when it does not."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", name + ".png")
    if updating:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, shot)
        return True, "written"
    if not os.path.exists(path):
        return False, f"no golden {path} (ORLITH_UPDATE_GOLDEN=1 writes it)"
    off = differing(read_png(path), shot, tolerance)
    if off == 0:
        return True, "matches"
    seen = keep_for_looking(name, shot)
    if off is None:
        return False, f"the shot's size differs from the golden's (the shot is at {seen})"
    return False, f"{off} channel values beyond {tolerance} (the shot is at {seen})"


def settles_to_golden(xtest, name, region, settle, tolerance=8):
    """Whether the region comes to rest as golden/<name>.png shows it, and the reason when it does
    not: it matches once two grabs a quarter second apart agree and match the golden, looked for
    over `settle` seconds (what the journey gives the change on screen to end) and the ten a steady
    shot may take. Writing the golden has no picture to wait for, so it waits `settle` seconds
    before its steady shot."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", name + ".png")
    if updating or not os.path.exists(path):
        time.sleep(settle)
        return matches_golden(name, steady(xtest, region), tolerance)
    golden = read_png(path)
    deadline = time.monotonic() + settle + 10
    last = rested = None
    while True:
        shot = grab(xtest, *region)
        if shot == last and shot != rested:
            rested = shot
            if differing(golden, shot, tolerance) == 0:
                return True, "matches"
        last = shot
        if time.monotonic() > deadline:
            return matches_golden(name, rested or last, tolerance)
        time.sleep(0.25)
