"""Drawing of the committed pictures (skin, pages): PNG writing and a
picture of premultiplied pixels painted with signed-distance shapes, sampled
4 x 4 per pixel, so edges are smooth and every run gives the same bytes.

A picture is w x h 96-DPI units held at SCALE pixels per unit; SCALE comes
from PICTURE_SCALE (1 unless set), and a picture saved at 2 gets the name
name@2x.png. Each script draws its set at 1 and then runs itself again with
PICTURE_SCALE=2 (see draw_twice).
"""
import math, os, struct, subprocess, sys, zlib

SCALE = int(os.environ.get('PICTURE_SCALE', '1'))


def draw_twice(script):
    """Called at the end of a drawing script: runs it once more at twice the size."""
    if SCALE == 1:
        subprocess.run([sys.executable, os.path.abspath(script)], env=dict(os.environ, PICTURE_SCALE='2'), check=True)


def png(w, h, rgba):
    raw = b''.join(b'\x00' + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


class Picture:
    """A picture of w x h 96-DPI units, held at SCALE pixels per unit."""
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.pw, self.ph = w * SCALE, h * SCALE
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.pw * self.ph)]  # premultiplied floats

    def paint(self, sdf, colour, x0=0, y0=0, w=None, h=None, alpha=1.0):
        """Lays colour (RGB, or a function of y in 0..1 giving RGB) where sdf < 0,
        inside the box x0, y0, w, h (units)."""
        w = self.w if w is None else w
        h = self.h if h is None else h
        for y in range(int(y0 * SCALE), int((y0 + h) * SCALE)):
            for x in range(int(x0 * SCALE), int((x0 + w) * SCALE)):
                cover = 0
                for sy in range(4):
                    for sx in range(4):
                        if sdf((x + (sx + 0.5) / 4) / SCALE, (y + (sy + 0.5) / 4) / SCALE) < 0:
                            cover += 1
                if not cover:
                    continue
                a = alpha * cover / 16
                c = colour(((y + 0.5) / SCALE - y0) / h) if callable(colour) else colour
                p = self.px[y * self.pw + x]
                for i in range(3):
                    p[i] = c[i] / 255 * a + p[i] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def fill(self, x0, y0, x1, y1, colour):
        """Sets the box x0..x1-1, y0..y1-1 (units) to colour (RGB, or a function
        of y in 0..1), opaque; faster than paint for plain areas."""
        for y in range(y0 * SCALE, y1 * SCALE):
            c = colour(((y + 0.5) / SCALE - y0) / (y1 - y0)) if callable(colour) else colour
            v = [c[0] / 255, c[1] / 255, c[2] / 255, 1.0]
            for x in range(x0 * SCALE, x1 * SCALE):
                self.px[y * self.pw + x] = list(v)

    def fill_rows(self, y0, y1, colour):
        """Sets the rows y0..y1-1 (units) to an opaque colour."""
        for y in range(y0 * SCALE, y1 * SCALE):
            for x in range(self.pw):
                self.px[y * self.pw + x] = [colour[0] / 255, colour[1] / 255, colour[2] / 255, 1.0]

    def save(self, name):
        if SCALE != 1:
            name = name.replace('.png', '@%dx.png' % SCALE)
        out = bytearray()
        for r, g, b, a in self.px:
            if a <= 0:
                out += b'\0\0\0\0'
            else:
                out += bytes([min(255, round(r / a * 255)), min(255, round(g / a * 255)),
                              min(255, round(b / a * 255)), min(255, round(a * 255))])
        with open(name, 'wb') as f:
            f.write(png(self.pw, self.ph, out))


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    def sdf(x, y):
        qx, qy = abs(x - cx) - (hx - r), abs(y - cy) - (hy - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment(ax, ay, bx, by, r):
    def sdf(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - r
    return sdf


def union(*parts):
    return lambda x, y: min(p(x, y) for p in parts)


def ring_arc(cx, cy, r, width, a0, a1):
    """Part of a ring from angle a0 to a1 (radians, clockwise from the right, y down)."""
    def sdf(x, y):
        ang = math.atan2(y - cy, x - cx) % (2 * math.pi)
        lo, hi = a0 % (2 * math.pi), a1 % (2 * math.pi)
        inside = lo <= ang <= hi if lo <= hi else (ang >= lo or ang <= hi)
        if inside:
            return abs(math.hypot(x - cx, y - cy) - r) - width
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width
    return sdf


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical(top, bottom):
    return lambda t: mix(top, bottom, t)


def shade(c, f):
    return tuple(max(0, min(255, v * f)) for v in c)
