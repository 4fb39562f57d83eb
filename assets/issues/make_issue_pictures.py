#!/usr/bin/env python3
"""Draws the issue pictures of the catalogue (PNG).

Run from this folder: python3 make_issue_pictures.py. The PNG files are
committed; this script is their source, and every run gives the same bytes.

For each picture name of the catalogue it draws a strip of `frames`
screenshots of 450 x 300 side by side (the problem, then how it looks once
repaired), the home tile "m_" (200 x 150, from the first frame) and the
thumbnail strip "s_" (75 x 50 per frame). Each scene is a stylised Windows
desktop with the window or part of the system the problem is about.
"""
import math, struct, zlib

W, H = 450, 300

BLUE = (0, 120, 212)
BLUE_LIGHT = (40, 146, 230)
DARK = (56, 56, 56)
GREY = (200, 204, 210)
LIGHT = (236, 239, 243)
WHITE = (255, 255, 255)
RED = (214, 40, 40)
GREEN = (49, 140, 50)
AMBER = (236, 160, 20)
ICE = (170, 215, 245)


class Canvas:
    def __init__(self, w, h, colour=WHITE):
        self.w, self.h = w, h
        self.p = [list(colour) for _ in range(w * h)]

    def blend(self, x, y, c, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            q = self.p[y * self.w + x]
            for k in range(3):
                q[k] = int(round(q[k] + (c[k] - q[k]) * min(a, 1.0)))

    def rect(self, x0, y0, x1, y1, c, a=1.0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, c, a)

    def gradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3))
            self.rect(x0, y, x1, y + 1, c)

    def shape(self, box, inside, c, a=1.0):
        """Fills where inside(x, y) holds, sampled 4 x 4 per pixel for smooth edges."""
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                n = sum(1 for j in range(4) for i in range(4) if inside(x + (i + .5) / 4, y + (j + .5) / 4))
                if n:
                    self.blend(x, y, c, a * n / 16)

    def disc(self, cx, cy, r, c, a=1.0):
        self.shape((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1),
                   lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c, a)

    def ring(self, cx, cy, r, width, c, a=1.0, start=0.0, sweep=2 * math.pi):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if not (r - width <= d <= r):
                return False
            ang = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
            return ang <= sweep
        self.shape((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), inside, c, a)

    def line(self, xa, ya, xb, yb, width, c, a=1.0):
        dx, dy = xb - xa, yb - ya
        ln = dx * dx + dy * dy or 1

        def inside(x, y):
            t = max(0, min(1, ((x - xa) * dx + (y - ya) * dy) / ln))
            return math.hypot(x - xa - t * dx, y - ya - t * dy) <= width / 2
        self.shape((min(xa, xb) - width, min(ya, yb) - width, max(xa, xb) + width, max(ya, yb) + width), inside, c, a)

    def round_rect(self, x0, y0, x1, y1, r, c, a=1.0):
        def inside(x, y):
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape((x0, y0, x1, y1), inside, c, a)


# --- Building blocks -------------------------------------------------------

def desktop(cv):
    cv.gradient(0, 0, W, H, (30, 110, 180), (90, 170, 225))
    cv.rect(0, H - 22, W, H, (24, 34, 48))          # taskbar
    cv.round_rect(4, H - 19, 40, H - 3, 3, BLUE_LIGHT)  # start button


def window(cv, x0, y0, x1, y1, title_colour=BLUE):
    cv.rect(x0 + 3, y0 + 3, x1 + 3, y1 + 3, (0, 0, 0), .18)  # shadow
    cv.rect(x0, y0, x1, y1, WHITE)
    cv.rect(x0, y0, x1, y0 + 20, title_colour)
    for i, col in enumerate([(232, 17, 35), WHITE, WHITE]):
        cv.rect(x1 - 16 - i * 16, y0 + 6, x1 - 6 - i * 16, y0 + 14, col, .9)
    cv.rect(x0 + 6, y0 + 7, x0 + 50, y0 + 12, WHITE, .7)  # title text


def text_lines(cv, x, y, width, count, colour=GREY, gap=12):
    for i in range(count):
        cv.rect(x, y + i * gap, x + int(width * (0.55 + 0.45 * ((i * 37) % 10) / 10)), y + i * gap + 5, colour)


def browser(cv, x0, y0, x1, y1):
    window(cv, x0, y0, x1, y1)
    cv.rect(x0, y0 + 20, x1, y0 + 40, LIGHT)
    cv.round_rect(x0 + 40, y0 + 24, x1 - 10, y0 + 36, 4, WHITE)
    cv.disc(x0 + 14, y0 + 30, 6, BLUE_LIGHT)
    cv.disc(x0 + 28, y0 + 30, 6, GREY)


def cross(cv, cx, cy, r, colour=RED):
    cv.disc(cx, cy, r, colour)
    cv.line(cx - r / 2.2, cy - r / 2.2, cx + r / 2.2, cy + r / 2.2, r / 4, WHITE)
    cv.line(cx - r / 2.2, cy + r / 2.2, cx + r / 2.2, cy - r / 2.2, r / 4, WHITE)


def tick(cv, cx, cy, r, colour=GREEN):
    cv.disc(cx, cy, r, colour)
    cv.line(cx - r / 2, cy, cx - r / 8, cy + r / 2.6, r / 4, WHITE)
    cv.line(cx - r / 8, cy + r / 2.6, cx + r / 1.8, cy - r / 2.5, r / 4, WHITE)


def forbidden(cv, cx, cy, r):
    cv.ring(cx, cy, r, r / 4, RED)
    cv.line(cx - r * .68, cy - r * .68, cx + r * .68, cy + r * .68, r / 4, RED)


def icon(cv, x, y, colour, broken=False):
    if broken:
        cv.rect(x, y, x + 32, y + 32, WHITE)
        cv.rect(x + 2, y + 2, x + 30, y + 30, LIGHT)
        cv.line(x + 4, y + 4, x + 28, y + 28, 2, GREY)
    else:
        cv.round_rect(x, y, x + 32, y + 32, 5, colour)
        cv.round_rect(x + 7, y + 7, x + 25, y + 25, 3, WHITE, .85)
    cv.rect(x - 2, y + 36, x + 34, y + 40, WHITE, .8)  # caption


ICON_COLOURS = [(236, 160, 20), (0, 120, 212), (49, 140, 50), (170, 60, 160), (214, 80, 40), (30, 150, 150)]


# --- The scenes: one function per picture, frame 0 the problem --------------

def iconerror(cv, f):
    desktop(cv)
    for i, col in enumerate(ICON_COLOURS):
        icon(cv, 20 + (i % 2) * 60, 16 + (i // 2) * 62, col, broken=(f == 0))
    (cross if f == 0 else tick)(cv, 330, 140, 40)


def taskbar_icon_error(cv, f):
    desktop(cv)
    cv.rect(0, H - 22, W, H, (24, 34, 48))
    for i in range(6):
        cv.rect(60 + i * 30, H - 19, 84 + i * 30, H - 3, (70, 80, 95) if i % 2 else (60, 68, 80))
    cv.rect(56, H - 60, 250, H - 30, WHITE, .9)
    cv.line(60, H - 26, 240, H - 26, 2, RED)
    cross(cv, 330, 120, 40)


def link(cv, f):
    desktop(cv)
    browser(cv, 40, 20, 410, 260)
    text_lines(cv, 60, 60, 300, 4)
    cv.rect(60, 120, 200, 126, BLUE)
    cv.line(60, 128, 200, 128, 1.5, BLUE)
    cv.line(150, 140, 175, 175, 3, DARK)  # pointer
    cross(cv, 300, 190, 34)


def pagedisplayerror(cv, f):
    desktop(cv)
    browser(cv, 40, 20, 410, 260)
    for i in range(7):
        x = 60 + (i * 53) % 300
        y = 60 + (i * 29) % 160
        cv.rect(x, y, x + 70, y + 22, (180 + i * 8, 190, 200))
    cv.rect(220, 150, 330, 160, RED, .7)
    cross(cv, 350, 200, 30)


def tmgr(cv, f):
    desktop(cv)
    window(cv, 70, 30, 380, 250)
    for i in range(8):
        cv.rect(84, 62 + i * 20, 364, 76 + i * 20, LIGHT if i % 2 else WHITE)
        cv.rect(90, 66 + i * 20, 180, 71 + i * 20, GREY)
        cv.rect(300, 66 + i * 20, 300 + (i * 13) % 50, 71 + i * 20, BLUE_LIGHT)
    cv.rect(70, 50, 380, 250, WHITE, .55)
    forbidden(cv, 225, 150, 55)


def regeditor(cv, f):
    desktop(cv)
    window(cv, 60, 30, 390, 250)
    cv.rect(60, 50, 180, 250, LIGHT)
    for i in range(7):
        cv.rect(70 + (i % 3) * 10, 60 + i * 22, 84 + (i % 3) * 10, 72 + i * 22, AMBER)
        cv.rect(90 + (i % 3) * 10, 63 + i * 22, 160, 69 + i * 22, GREY)
    text_lines(cv, 190, 62, 180, 10)
    cv.rect(60, 50, 390, 250, WHITE, .55)
    forbidden(cv, 225, 150, 55)


def dns_error(cv, f):
    desktop(cv)
    browser(cv, 40, 20, 410, 260)
    cx, cy, r = 225, 150, 55
    cv.disc(cx, cy, r, (60, 150, 220))
    cv.ring(cx, cy, r, 3, BLUE)
    cv.line(cx - r, cy, cx + r, cy, 3, BLUE)
    cv.shape((cx - 30, cy - r, cx + 30, cy + r), lambda x, y: abs(((x - cx) / 28) ** 2 + ((y - cy) / r) ** 2 - 1) < .08, BLUE)
    (cross if f == 0 else tick)(cv, cx + 50, cy + 45, 26)


def ie_slow(cv, f):
    desktop(cv)
    browser(cv, 40, 20, 410, 260)
    text_lines(cv, 60, 60, 200, 2)
    cv.ring(225, 155, 46, 10, LIGHT)
    cv.ring(225, 155, 46, 10, BLUE, start=-math.pi / 2, sweep=math.pi / 3)
    cv.round_rect(120, 225, 330, 239, 6, LIGHT)
    cv.round_rect(120, 225, 150, 239, 6, AMBER)


def slow_pc(cv, f):
    desktop(cv)
    window(cv, 80, 30, 370, 250)
    cx, cy, r = 225, 185, 100
    cv.ring(cx, cy, r, 18, RED, start=math.pi, sweep=math.pi / 3)
    cv.ring(cx, cy, r, 18, AMBER, start=math.pi * 4 / 3, sweep=math.pi / 3)
    cv.ring(cx, cy, r, 18, GREEN, start=math.pi * 5 / 3, sweep=math.pi / 3)
    angle = math.pi * (1.1 + 0.4 * f)
    cv.line(cx, cy, cx + math.cos(angle) * 80, cy + math.sin(angle) * 80, 6, DARK)
    cv.disc(cx, cy, 10, DARK)


def memory_usage(cv, f):
    desktop(cv)
    window(cv, 60, 40, 390, 240)
    for i in range(10):
        x = 85 + i * 29
        cv.rect(x, 80, x + 22, 200, LIGHT)
        fill = 110 if i < 9 else 70
        cv.rect(x, 200 - fill, x + 22, 200, RED if i < 9 else AMBER)
    cv.rect(85, 210, 365, 216, GREY)


def boot_slow(cv, f):
    cv.gradient(0, 0, W, H, (10, 20, 40), (20, 50, 90))
    cv.round_rect(190, 80, 260, 150, 6, BLUE_LIGHT)
    for i in range(2):
        for j in range(2):
            cv.rect(196 + i * 33, 86 + j * 33, 223 + i * 33, 113 + j * 33, WHITE, .9)
    for i in range(8):
        a = 2 * math.pi * i / 8
        cv.disc(225 + math.cos(a) * 26, 205 + math.sin(a) * 26, 4, WHITE, .25 + .09 * i)


def small_ie(cv, f):
    desktop(cv)
    browser(cv, 180, 110, 270, 180)
    cv.line(120, 80, 170, 100, 3, WHITE)
    cv.line(330, 80, 280, 100, 3, WHITE)
    cv.line(120, 220, 170, 195, 3, WHITE)
    cv.line(330, 220, 280, 195, 3, WHITE)


def ie_freeze(cv, f):
    desktop(cv)
    browser(cv, 40, 20, 410, 260)
    text_lines(cv, 60, 60, 300, 8)
    cv.rect(40, 40, 410, 260, ICE, .55)
    for i in range(6):
        x = 70 + i * 55
        cv.line(x, 40, x + 14, 70, 2, WHITE)
        cv.line(x + 14, 70, x + 4, 90, 2, WHITE)
    cv.rect(40, 20, 410, 40, WHITE, .35)


def ie_title_error(cv, f):
    desktop(cv)
    browser(cv, 40, 20, 410, 260)
    for i in range(14):
        cv.rect(100 + i * 16, 26, 110 + i * 16, 34, (255, 200 - (i * 29) % 120, (i * 53) % 255))
    text_lines(cv, 60, 60, 300, 8)
    cross(cv, 380, 60, 18)


def namespace(cv, f):
    desktop(cv)
    window(cv, 50, 30, 400, 250, (240, 200, 80))
    cv.rect(50, 50, 160, 250, LIGHT)
    items = 2 if f == 0 else 6
    for i in range(items):
        cv.rect(62, 62 + i * 24, 76, 74 + i * 24, AMBER if i % 2 else BLUE_LIGHT)
        cv.rect(82, 65 + i * 24, 150, 71 + i * 24, GREY)
    for i in range(items * 2 if f else 3):
        x, y = 180 + (i % 4) * 52, 70 + (i // 4) * 60
        cv.round_rect(x, y, x + 36, y + 30, 4, AMBER if i % 3 else BLUE_LIGHT)
    if f == 0:
        cross(cv, 330, 200, 28)


def shortcut(cv, f):
    desktop(cv)
    for i, col in enumerate(ICON_COLOURS[:4]):
        x, y = 60 + i * 90, 110
        cv.round_rect(x, y, x + 56, y + 56, 8, col)
        cv.round_rect(x + 12, y + 12, x + 44, y + 44, 5, WHITE, .85)
        cv.rect(x, y + 38, x + 18, y + 56, WHITE)
        cv.line(x + 4, y + 52, x + 14, y + 42, 2.5, BLUE)
        cv.line(x + 8, y + 42, x + 14, y + 42, 2.5, BLUE)
        cv.line(x + 14, y + 42, x + 14, y + 48, 2.5, BLUE)


def updateerror(cv, f):
    desktop(cv)
    window(cv, 60, 40, 390, 240)
    cv.ring(130, 130, 36, 8, BLUE, start=0, sweep=math.pi * 1.6)
    cv.line(160, 112, 168, 130, 6, BLUE)
    text_lines(cv, 190, 100, 170, 4)
    cv.round_rect(270, 200, 370, 226, 4, LIGHT)
    cross(cv, 150, 160, 18)


def slow_computer(cv, f):
    desktop(cv)
    cv.round_rect(110, 50, 340, 200, 8, (40, 44, 52))
    cv.rect(120, 60, 330, 190, (90, 160, 220))
    cv.rect(205, 200, 245, 226, (40, 44, 52))
    cv.rect(170, 226, 280, 234, (40, 44, 52))
    cv.disc(225, 125, 40, WHITE)
    cv.ring(225, 125, 40, 4, DARK)
    cv.line(225, 125, 225, 98, 4, DARK)
    cv.line(225, 125, 245, 135, 4, DARK)


PICTURES = [
    ('iconerror.png', 2, iconerror), ('taskbar_icon_error.png', 1, taskbar_icon_error),
    ('link.png', 1, link), ('pagedisplayerror.png', 1, pagedisplayerror), ('tmgr.png', 1, tmgr),
    ('regeditor.png', 1, regeditor), ('dns_error.png', 2, dns_error), ('ie_slow.png', 1, ie_slow),
    ('slow_PC.png', 3, slow_pc), ('memory_usage.png', 1, memory_usage), ('boot_slow.png', 1, boot_slow),
    ('Small_IE.png', 1, small_ie), ('IEFreeze.png', 1, ie_freeze), ('IETitleError.png', 1, ie_title_error),
    ('namespace.png', 2, namespace), ('shortcut.png', 1, shortcut), ('updateerror.png', 1, updateerror),
    ('slow_computer.png', 1, slow_computer),
]


# --- Output --------------------------------------------------------------------

def png(w, h, pixels):
    raw = b''.join(b'\x00' + bytes(v for p in pixels[y * w:(y + 1) * w] for v in (p[0], p[1], p[2], 255))
                   for y in range(h))

    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def shrink(pixels, w, x0, y0, cw, ch, fx, fy):
    """Averages boxes of fx x fy pixels of the crop (x0, y0, cw, ch)."""
    out = []
    for y in range(ch // fy):
        for x in range(cw // fx):
            s = [0, 0, 0]
            for j in range(fy):
                for i in range(fx):
                    p = pixels[(y0 + y * fy + j) * w + x0 + x * fx + i]
                    s[0] += p[0]; s[1] += p[1]; s[2] += p[2]
            n = fx * fy
            out.append((s[0] // n, s[1] // n, s[2] // n))
    return out


def main():
    for name, frames, draw in PICTURES:
        strip = [None] * (W * frames * H)
        thumbs = [None] * (75 * frames * 50)
        tile = None
        for f in range(frames):
            cv = Canvas(W, H)
            draw(cv, f)
            for y in range(H):
                strip[y * W * frames + f * W:y * W * frames + (f + 1) * W] = cv.p[y * W:(y + 1) * W]
            small = shrink(cv.p, W, 0, 0, W, H, 6, 6)  # 75 x 50
            for y in range(50):
                thumbs[y * 75 * frames + f * 75:y * 75 * frames + (f + 1) * 75] = small[y * 75:(y + 1) * 75]
            if f == 0:
                tile = shrink(cv.p, W, 25, 0, 400, 300, 2, 2)  # the middle, 200 x 150
        with open(name, 'wb') as out:
            out.write(png(W * frames, H, strip))
        with open('s_' + name, 'wb') as out:
            out.write(png(75 * frames, 50, thumbs))
        with open('m_' + name, 'wb') as out:
            out.write(png(200, 150, tile))


if __name__ == '__main__':
    main()
