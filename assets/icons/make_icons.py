#!/usr/bin/env python3
"""Draws the three program icons (16, 24, 32, 48 and 256 pixels, PNG-in-ICO).

Run from this folder: python3 make_icons.py. The .ico files are committed;
this script is their source.
"""
import math, os, struct, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from sdf_drawing import png  # noqa: E402


def rounded_box(x, y, r):
    # signed distance to a square of half-size 0.46 with corner radius r, centre 0.5
    qx, qy = abs(x - 0.5) - (0.46 - r), abs(y - 0.5) - (0.46 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r

def segment(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r

def wrench(x, y):
    head = max(circle(x, y, 0.38, 0.38, 0.17), -circle(x, y, 0.30, 0.30, 0.09))
    return min(head, segment(x, y, 0.45, 0.45, 0.72, 0.72, 0.07))

def bell_check(x, y):
    return min(segment(x, y, 0.28, 0.52, 0.43, 0.67, 0.065), segment(x, y, 0.43, 0.67, 0.73, 0.33, 0.065))

def bubbles(x, y):
    a = min(circle(x, y, 0.40, 0.42, 0.20), segment(x, y, 0.28, 0.56, 0.22, 0.70, 0.05))
    b = min(circle(x, y, 0.62, 0.58, 0.17), segment(x, y, 0.72, 0.70, 0.78, 0.80, 0.045))
    return min(a, b)

ICONS = {
    'OrvelMendkit.ico': ((40, 112, 220), (20, 70, 160), wrench),
    'OrvelMendkitChcker.ico': ((40, 170, 100), (20, 120, 60), bell_check),
    'Aidmate.ico': ((245, 150, 40), (215, 100, 20), bubbles),
}

def render(size, top, bottom, glyph):
    ss = 4 if size <= 48 else 2
    out = bytearray(size * size * 4)
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / size
                    y = (py + (sy + 0.5) / ss) / size
                    if rounded_box(x, y, 0.12) > 0:
                        continue
                    t = y
                    col = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
                    if glyph(x, y) <= 0:
                        col = [255, 255, 255]
                    for i in range(3):
                        acc[i] += col[i]
                    acc[3] += 255
            n = ss * ss
            a = acc[3] / n
            o = (py * size + px) * 4
            if a > 0:
                for i in range(3):
                    out[o + i] = int(round(acc[i] / (acc[3] / 255)))
            out[o + 3] = int(round(a))
    return bytes(out)

def dib(size, rgba):
    """32-bit DIB entry with its AND mask: what every Windows version reads."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''
    for y in range(size - 1, -1, -1):
        for x in range(size):
            o = (y * size + x) * 4
            r, g, b, a = rgba[o:o + 4]
            rows += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(stride)
        for x in range(size):
            if rgba[(y * size + x) * 4 + 3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + rows + bytes(mask)

def ico(images):
    head = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for size, data in images:
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    return head + entries + blobs

if __name__ == '__main__':
    for name, (top, bottom, glyph) in ICONS.items():
        images = []
        for s in (16, 24, 32, 48, 256):
            pixels = render(s, top, bottom, glyph)
            # PNG only for 256 pixels, as Windows Vista and later expect
            images.append((s, png(s, s, pixels) if s == 256 else dib(s, pixels)))
        with open(name, 'wb') as f:
            f.write(ico(images))
        print('wrote', name)
