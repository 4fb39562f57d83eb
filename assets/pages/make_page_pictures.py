#!/usr/bin/env python3
"""Draws the pictures of the main window's pages (PNG with alpha).

Run from this folder: python3 make_page_pictures.py. The PNG files are
committed; this script is their source. Like the skin pictures, shapes are
signed-distance functions sampled 4 x 4 per pixel, every run gives the same
bytes, and every picture is drawn at its 96-DPI size (name.png) and at twice
that size (name@2x.png); the script runs itself once more with
PICTURE_SCALE=2 for the second set. The palette is the skin's.
"""
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from sdf_drawing import *  # noqa: E402,F403  Picture, the shapes, mix, vertical, shade, draw_twice

BLUE = (0, 120, 212)
BLUE_LIGHT = (40, 146, 230)
BLUE_DARK = (0, 90, 170)
GREY = (200, 204, 210)
WHITE = (255, 255, 255)
GREEN = (49, 140, 60)
GREEN_DARK = (36, 110, 44)
RED = (214, 64, 52)
RED_DARK = (178, 40, 32)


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

draw_twice(__file__)
