#!/usr/bin/env python3
"""Draws the pictures of the main window's pages (PNG with alpha).

Run from this folder: python3 make_page_pictures.py. The PNG files are
committed; this script is their source. Like the skin pictures, shapes are
signed-distance functions sampled 4 x 4 per pixel, every run gives the same
bytes, and every picture is drawn at its 96-DPI size (name.png) and at twice
that size (name@2x.png); the script runs itself once more with
PAGE_SCALE=2 for the second set. The palette is the skin's.
"""
import math, os, struct, subprocess, sys, zlib

SCALE = int(os.environ.get('PAGE_SCALE', '1'))

BLUE = (0, 120, 212)
BLUE_LIGHT = (40, 146, 230)
BLUE_DARK = (0, 90, 170)
GREY = (200, 204, 210)
WHITE = (255, 255, 255)
GREEN = (49, 140, 60)
GREEN_DARK = (36, 110, 44)
RED = (214, 64, 52)
RED_DARK = (178, 40, 32)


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


# The left panel of the problem page, 338 x 405: a white card fading to a
# light grey, with two blue header bands whose white bold captions start at
# x 27 (the description's header at rows 0..25, the notice's at 139..164,
# each centred on its caption's line). Left of each caption a small white
# sign: a question mark for "ever happened?", an "i" for the notice.
PANEL_W, PANEL_H = 338, 405
BANDS = [(0, 26, 'question'), (139, 165, 'info')]


def problem_panel(name):
    pic = Picture(PANEL_W, PANEL_H)
    pic.fill(0, 0, PANEL_W, PANEL_H, vertical(WHITE, (241, 244, 248)))
    for top, bottom, sign in BANDS:
        pic.fill(0, top, PANEL_W, bottom, vertical(BLUE, BLUE_DARK))
        # a lighter hairline along the band's top edge gives it some depth
        pic.fill(0, top, PANEL_W, top + 1, BLUE_LIGHT)
        cx, cy = 14, (top + bottom) / 2
        pic.paint(circle(cx, cy, 7.5), WHITE, 4, top, 22, bottom - top)
        if sign == 'question':
            mark = union(ring_arc(cx, cy - 2.2, 2.6, 1.05, math.pi * 1.0, math.pi * 2.5),
                         segment(cx, cy + 0.6, cx, cy + 1.6, 1.05), circle(cx, cy + 4.2, 1.1))
        else:
            mark = union(segment(cx, cy - 0.8, cx, cy + 4.2, 1.1), circle(cx, cy - 4, 1.2))
        pic.paint(mark, BLUE_DARK, 4, top, 22, bottom - top)
    # the card's right edge against the screenshot side of the page
    pic.fill(PANEL_W - 1, 0, PANEL_W, PANEL_H, (222, 226, 232))
    pic.save(name)


# The large answer buttons of the question page: 4 states (normal, over,
# down, disabled) of 180 x 97 side by side, a white card with a soft border
# that turns light blue under the mouse.
def answer_button(name):
    w, h = 180, 97
    pic = Picture(w * 4, h)
    fills = [(WHITE, (243, 244, 246)), ((240, 247, 254), (226, 238, 251)), ((214, 229, 246), (203, 220, 241)),
             ((244, 244, 244), (238, 238, 238))]
    borders = [GREY, BLUE_LIGHT, BLUE, (222, 222, 222)]
    for i, ((top, bottom), border) in enumerate(zip(fills, borders)):
        x0 = i * w
        pic.paint(rounded_rect(x0 + 0.5, 0.5, x0 + w - 0.5, h - 0.5, 6), border, x0, 0, w, h)
        pic.paint(rounded_rect(x0 + 1.5, 1.5, x0 + w - 1.5, h - 1.5, 5), vertical(top, bottom), x0, 0, w, h)
    pic.save(name)


# The signs above the answers, 40 x 40: a green disc with a white check for
# "Yes", a red disc with a white cross for "No".
def answer_sign(name, yes):
    s = 40
    pic = Picture(s, s)
    c = s / 2
    pic.paint(circle(c, c + 0.8, 17.5), (0, 0, 0), alpha=0.10)
    pic.paint(circle(c, c, 17), vertical(GREEN, GREEN_DARK) if yes else vertical(RED, RED_DARK))
    if yes:
        mark = union(segment(11.5, 20.5, 17.5, 26.5, 2.3), segment(17.5, 26.5, 28.5, 14, 2.3))
    else:
        mark = union(segment(13.5, 13.5, 26.5, 26.5, 2.3), segment(13.5, 26.5, 26.5, 13.5, 2.3))
    pic.paint(mark, WHITE)
    pic.save(name)


# The maker's mark in front of its name on the logo plate of the main
# window's header, 22 x 22: a blue rounded square holding a white ring cut
# by a spark, an "O" for Orvelsoft.
def maker_mark(name):
    s = 22
    pic = Picture(s, s)
    pic.paint(rounded_rect(0.5, 0.5, s - 0.5, s - 0.5, 5), vertical(BLUE_LIGHT, BLUE_DARK))
    pic.paint(ring_arc(s / 2, s / 2, 6, 1.7, math.pi * 1.85, math.pi * 3.65), WHITE)
    pic.paint(circle(s / 2 + 6 * math.cos(math.pi * 1.75), s / 2 + 6 * math.sin(math.pi * 1.75), 1.9), (255, 214, 90))
    pic.save(name)


# The completion page's picture, 141 x 138: a large green disc with a soft
# shadow and a light rim, holding a white check.
def solved_badge(name):
    w, h = 141, 138
    pic = Picture(w, h)
    cx, cy, r = w / 2, h / 2 - 1, 58
    pic.paint(circle(cx, cy + 2, r + 1.5), (0, 0, 0), alpha=0.10)
    pic.paint(circle(cx, cy, r + 1), (226, 240, 222))
    pic.paint(circle(cx, cy, r - 3), vertical((70, 150, 60), (44, 104, 32)))
    pic.paint(union(segment(cx - 26, cy + 2, cx - 8, cy + 20, 6.5), segment(cx - 8, cy + 20, cx + 27, cy - 18, 6.5)), WHITE)
    pic.save(name)


# The fix page's animation: 9 frames of 141 x 138 side by side, shown 33 ms
# each. The program's mark (a white wrench on a blue rounded square) sits
# still in the middle; around it a ring of nine dots, the brightest one
# stepping on by one dot per frame with a fading tail behind it.
def fixing_frames(name):
    w, h, n = 141, 138, 9
    pic = Picture(w * n, h)
    cx, cy = w / 2, h / 2
    for f in range(n):
        x0 = f * w
        m = cx - 30  # the mark's box, 60 x 60
        box = (x0 + int(m) - 2, int(cy) - 32, 65, 66)
        pic.paint(rounded_rect(x0 + m, cy - 29, x0 + m + 60, cy + 31, 13), (0, 0, 0), *box, 0.08)
        pic.paint(rounded_rect(x0 + m, cy - 30, x0 + m + 60, cy + 30, 12), vertical((40, 112, 220), (20, 70, 160)),
                  x0 + int(m), int(cy) - 30, 61, 61)
        # the wrench of the program's icon, in the box's own 0..1 coordinates
        def wrench(x, y, left=x0 + m, top=cy - 30):
            u, v = (x - left) / 60, (y - top) / 60
            head = max(math.hypot(u - 0.38, v - 0.38) - 0.17, -(math.hypot(u - 0.30, v - 0.30) - 0.09))
            return 60 * min(head, segment(0.45, 0.45, 0.72, 0.72, 0.07)(u, v))
        pic.paint(wrench, WHITE, *box)
        for i in range(n):
            a = i * 2 * math.pi / n
            age = (f - i) % n
            colour = mix(BLUE, (205, 222, 240), min(1.0, age / 4))
            dx, dy = x0 + cx + 56 * math.sin(a), cy - 56 * math.cos(a)
            pic.paint(circle(dx, dy, 6.5 - 0.35 * min(age, 4)), colour, int(dx) - 8, int(dy) - 8, 17, 17)
    pic.save(name)


problem_panel('problem_panel.png')
fixing_frames('fixing_frames.png')
solved_badge('solved_badge.png')
answer_button('answer_button.png')
answer_sign('answer_yes.png', True)
answer_sign('answer_no.png', False)
maker_mark('maker_mark.png')

if SCALE == 1:
    subprocess.run([sys.executable, os.path.abspath(__file__)], env=dict(os.environ, PAGE_SCALE='2'), check=True)
