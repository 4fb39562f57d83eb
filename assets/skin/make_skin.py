#!/usr/bin/env python3
"""Draws the skin pictures of the controls (PNG with alpha).

Run from this folder: python3 make_skin.py. The PNG files are committed;
this script is their source. Shapes are signed-distance functions sampled
4 x 4 per pixel, so edges are smooth and every run gives the same bytes.
Every picture is drawn twice: at its 96-DPI size (name.png) and at twice
that size (name@2x.png) for sharp drawing at high DPI; the script runs
itself once more with PICTURE_SCALE=2 for the second set.

One palette for everything: a calm blue for actions and the caption bar,
white surfaces, soft greys for borders and disabled states.
"""
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from sdf_drawing import *  # noqa: E402,F403  Picture, the shapes, mix, vertical, shade, draw_twice

BLUE = (0, 120, 212)
BLUE_LIGHT = (40, 146, 230)
BLUE_DARK = (0, 90, 170)
GREY = (200, 204, 210)
GREY_TEXT = (150, 154, 160)
WHITE = (255, 255, 255)
RED = (232, 17, 35)


# Buttons: 4 states (normal, over, down, disabled) side by side, each 40 x 34,
# used with the split Left 8, Right 32: the middle 24 columns are tiled, so
# colours change only from top to bottom.
def button_strip(name, fills, border):
    w, h = 40, 34
    pic = Picture(w * 4, h)
    for i, (top, bottom) in enumerate(fills):
        x0 = i * w
        pic.paint(rounded_rect(x0 + 0.5, 0.5, x0 + w - 0.5, h - 0.5, 5), border[i], x0, 0, w, h)
        pic.paint(rounded_rect(x0 + 1.5, 1.5, x0 + w - 1.5, h - 1.5, 4), vertical(top, bottom), x0, 0, w, h)
    pic.save(name)


button_strip('button_primary.png',
             [(BLUE_LIGHT, BLUE), (shade(BLUE_LIGHT, 1.12), shade(BLUE, 1.12)), (BLUE_DARK, shade(BLUE_DARK, 0.9)),
              ((215, 218, 222), (205, 208, 212))],
             [BLUE_DARK, BLUE, shade(BLUE_DARK, 0.8), GREY])
button_strip('button_secondary.png',
             [(WHITE, (243, 244, 246)), ((235, 243, 252), (222, 235, 250)), ((210, 225, 243), (200, 218, 240)),
              ((240, 240, 240), (236, 236, 236))],
             [GREY, BLUE_LIGHT, BLUE, (222, 222, 222)])


# Caption-bar buttons: 4 states of 30 x 26 each; the glyph is white on the
# blue caption bar, the hover and press states lay a lighter square behind it.
def caption_button(name, glyph, hover=(255, 255, 255), hover_alpha=0.18, press_alpha=0.3):
    w, h = 30, 26
    pic = Picture(w * 4, h)
    for i in range(4):
        x0 = i * w
        if i == 1:
            pic.paint(rounded_rect(x0, 0, x0 + w, h, 0), hover, x0, 0, w, h, hover_alpha)
        if i == 2:
            pic.paint(rounded_rect(x0, 0, x0 + w, h, 0), hover, x0, 0, w, h, press_alpha)
        pic.paint(glyph(x0 + w / 2, h / 2), WHITE, x0, 0, w, h, 0.45 if i == 3 else 1.0)
    pic.save(name)


caption_button('caption_close.png',
               lambda cx, cy: union(segment(cx - 5, cy - 5, cx + 5, cy + 5, 0.8), segment(cx - 5, cy + 5, cx + 5, cy - 5, 0.8)),
               hover=RED, hover_alpha=1.0, press_alpha=0.8)
caption_button('caption_minimize.png', lambda cx, cy: segment(cx - 5, cy + 1, cx + 5, cy + 1, 0.7))
caption_button('caption_maximize.png',
               lambda cx, cy: lambda x, y: abs(rounded_rect(cx - 5, cy - 5, cx + 5, cy + 5, 0.5)(x, y)) - 0.6)
caption_button('caption_restore.png',
               lambda cx, cy: union(lambda x, y: abs(rounded_rect(cx - 5, cy - 3, cx + 3, cy + 5, 0.5)(x, y)) - 0.6,
                                    segment(cx - 3, cy - 5, cx + 5, cy - 5, 0.6), segment(cx + 5, cy - 5, cx + 5, cy + 3, 0.6)))
caption_button('caption_menu.png',
               lambda cx, cy: union(*[segment(cx - 6, cy + d, cx + 6, cy + d, 0.7) for d in (-4, 0, 4)]))


# Message-box icons: 4 of 32 x 32, in the order warning, error, information, question.
def icons(name):
    s = 32
    pic = Picture(s * 4, s)
    c = s / 2
    # warning: a rounded triangle with "!"
    # apex at the top, base at row 29; the sides at about 60 degrees
    tri = lambda x, y: max(y - 29, abs(x - c) - (y - 3) * 0.6)
    pic.paint(tri, vertical((255, 200, 40), (245, 170, 0)), 0, 0, s, s)
    pic.paint(union(segment(c, 12, c, 21, 1.6), circle(c, 25.5, 1.7)), (60, 45, 0), 0, 0, s, s)
    # error: red disc with a white cross
    x0 = s
    pic.paint(circle(x0 + c, c, 14), vertical((240, 80, 70), (205, 40, 35)), x0, 0, s, s)
    pic.paint(union(segment(x0 + c - 5.5, c - 5.5, x0 + c + 5.5, c + 5.5, 1.7),
                    segment(x0 + c - 5.5, c + 5.5, x0 + c + 5.5, c - 5.5, 1.7)), WHITE, x0, 0, s, s)
    # information: blue disc with "i"
    x0 = 2 * s
    pic.paint(circle(x0 + c, c, 14), vertical(BLUE_LIGHT, BLUE_DARK), x0, 0, s, s)
    pic.paint(union(segment(x0 + c, 14, x0 + c, 23, 1.8), circle(x0 + c, 9.5, 1.9)), WHITE, x0, 0, s, s)
    # question: blue disc with "?"
    x0 = 3 * s
    pic.paint(circle(x0 + c, c, 14), vertical(BLUE_LIGHT, BLUE_DARK), x0, 0, s, s)
    pic.paint(union(ring_arc(x0 + c, 12.5, 4.5, 1.7, math.pi * 1.0, math.pi * 2.5),
                    segment(x0 + c, 17, x0 + c, 19.5, 1.7), circle(x0 + c, 24, 1.9)), WHITE, x0, 0, s, s)
    pic.save(name)


icons('msgbox_icons.png')


# The frame of dialogs: a 30-pixel caption bar over a white body with a thin
# border and rounded top corners, used nine-part with the split
# Left 6, Top 32, Right 34, Bottom 34 (40 x 40 picture).
def frame(name):
    w, h = 40, 40
    pic = Picture(w, h)
    pic.paint(rounded_rect(0, 0, w, h + 6, 5), (120, 140, 165))
    pic.paint(rounded_rect(1, 1, w - 1, h - 1 + 6, 4), WHITE)
    pic.paint(lambda x, y: max(rounded_rect(1, 1, w - 1, 40, 4)(x, y), y - 30), vertical(BLUE_LIGHT, BLUE))
    # a straight bottom edge: cut the rounded bottom away
    pic.fill_rows(h - 1, h, (120, 140, 165))
    pic.save(name)


frame('frame_dialog.png')


# The working animation of the fix page: 12 frames of 64 x 64 side by side,
# a ring of dots whose brightest dot goes round once.
def working_frames(name):
    s, n = 64, 12
    pic = Picture(s * n, s)
    for f in range(n):
        x0 = f * s
        for i in range(n):
            a = i * 2 * math.pi / n
            age = (f - i) % n
            pic.paint(circle(x0 + s / 2 + 22 * math.sin(a), s / 2 - 22 * math.cos(a), 5),
                      mix(BLUE, (200, 220, 240), age / n), x0, 0, s, s, 1.0 - age * 0.06)
    pic.save(name)


working_frames('working_frames.png')


# A tile frame (home-page issue tiles): a white card with a soft shadow and a
# thin border, 32 x 32, used nine-part with the split 10, 10, 22, 22.
def tile_frame(name):
    s = 32
    pic = Picture(s, s)
    pic.paint(rounded_rect(1, 2, s - 1, s, 7), (0, 0, 0), alpha=0.08)
    pic.paint(rounded_rect(1, 1, s - 1, s - 2, 6), (214, 220, 228))
    pic.paint(rounded_rect(2, 2, s - 2, s - 3, 5), WHITE)
    pic.save(name)


# The bar along the bottom of pages: 4 x 48, a light band with a hairline on top.
def bottom_bar(name):
    w, h = 4, 48
    pic = Picture(w, h)
    pic.paint(rounded_rect(0, 0, w, h, 0), vertical((246, 248, 251), (236, 240, 245)))
    pic.paint(rounded_rect(0, 0, w, 1, 0), (222, 226, 232))
    pic.save(name)


# Row backgrounds of lists: 2 states (hover, selected) of 8 x 60 side by side,
# used three-part with the split 3, 5 (rounded ends, tiled middle).
def list_rows(name):
    w, h = 8, 60
    pic = Picture(w * 2, h)
    for i, (fill, border) in enumerate([((243, 248, 253), (225, 236, 248)), ((229, 241, 251), (180, 212, 242))]):
        x0 = i * w
        pic.paint(rounded_rect(x0 + 0.5, 0.5, x0 + w + 3, h - 0.5, 3), border, x0, 0, w // 2 + 1, h)
        pic.paint(rounded_rect(x0 + 1.5, 1.5, x0 + w + 3, h - 1.5, 2), fill, x0, 0, w // 2 + 1, h)
        pic.paint(rounded_rect(x0 - 3, 0.5, x0 + w - 0.5, h - 0.5, 3), border, x0 + w // 2 + 1, 0, w - w // 2 - 1, h)
        pic.paint(rounded_rect(x0 - 3, 1.5, x0 + w - 1.5, h - 1.5, 2), fill, x0 + w // 2 + 1, 0, w - w // 2 - 1, h)
    pic.save(name)


# The background of pages: 8 x 256, white fading into a cool light grey.
def page_background(name):
    pic = Picture(8, 256)
    pic.paint(rounded_rect(0, 0, 8, 256, 0), vertical(WHITE, (241, 244, 248)))
    pic.save(name)


tile_frame('tile_frame.png')
bottom_bar('bottom_bar.png')
list_rows('list_rows.png')
page_background('page_background.png')


# Scroll bars, 12 units wide. Arrows: 8 of 12 x 12 side by side, up then down,
# each in the states normal, over, down, disabled (horizontal bars turn them).
def scroll_arrows(name):
    s = 12
    pic = Picture(s * 8, s)
    for i in range(8):
        x0, state, up = i * s, i % 4, i < 4
        if state == 1:
            pic.paint(rounded_rect(x0 + 1, 1, x0 + s - 1, s - 1, 2), (225, 229, 235), x0, 0, s, s)
        if state == 2:
            pic.paint(rounded_rect(x0 + 1, 1, x0 + s - 1, s - 1, 2), (205, 211, 219), x0, 0, s, s)
        c = x0 + s / 2
        tip, base = (4.5, 7.5) if up else (7.5, 4.5)
        colour = [(120, 126, 134), (70, 76, 84), (40, 46, 54), (200, 204, 210)][state]
        pic.paint(union(segment(c - 3, base, c, tip, 0.75), segment(c, tip, c + 3, base, 0.75)), colour, x0, 0, s, s)
    pic.save(name)


# The track: 2 states (normal, pressed while paging) of 12 x 12, used
# nine-part with the split 4, 4, 8, 8.
def scroll_track(name):
    s = 12
    pic = Picture(s * 2, s)
    for i, fill in enumerate([(241, 243, 246), (228, 232, 238)]):
        pic.paint(rounded_rect(i * s + 2, 0, i * s + s - 2, s, 4), fill, i * s, 0, s, s)
    pic.save(name)


# The thumb: 3 states (normal, over, down) of 12 x 24, a rounded bar used
# nine-part with the split 5, 6, 7, 18.
def scroll_thumb(name):
    w, h = 12, 24
    pic = Picture(w * 3, h)
    for i, fill in enumerate([(190, 196, 204), (160, 167, 177), (120, 128, 140)]):
        pic.paint(rounded_rect(i * w + 3, 1, i * w + w - 3, h - 1, 3), fill, i * w, 0, w, h)
    pic.save(name)


scroll_arrows('scroll_arrows.png')
scroll_track('scroll_track.png')
scroll_thumb('scroll_thumb.png')


# The hint window's frame: 12 x 12, a light card with a soft blue-grey
# border, used nine-part with the split 4, 4, 8, 8.
def hint_frame(name):
    s = 12
    pic = Picture(s, s)
    pic.paint(rounded_rect(0, 0, s, s, 3), (170, 182, 198))
    pic.paint(rounded_rect(1, 1, s - 1, s - 1, 2), (248, 250, 252))
    pic.save(name)


hint_frame('hint_frame.png')


# The keyboard focus mark drawn around the focused control: 12 x 12, a dark
# ring with a thin white one inside it, so that it shows on the blue buttons
# and on light pages alike; used nine-part with the split 4, 4, 8, 8 (the
# middle stays clear).
def focus_ring(name):
    s = 12
    pic = Picture(s, s)
    ring = lambda outer, inner: lambda x, y: max(outer(x, y), -inner(x, y))
    pic.paint(ring(rounded_rect(0, 0, s, s, 4), rounded_rect(2, 2, s - 2, s - 2, 2.5)), (32, 32, 32))
    pic.paint(ring(rounded_rect(2, 2, s - 2, s - 2, 2.5), rounded_rect(3, 3, s - 3, s - 3, 2)), WHITE)
    pic.save(name)


focus_ring('focus_ring.png')


# The badge on a home-page tile whose problem was found on this PC: 22 x 22,
# an amber disc with a white ring and a dark "!", so that it shows on the
# tile pictures of every colour.
def tile_badge(name):
    s = 22
    c = s / 2
    pic = Picture(s, s)
    pic.paint(circle(c, c + 0.5, 10.5), (0, 0, 0), alpha=0.18)
    pic.paint(circle(c, c, 10.5), WHITE)
    pic.paint(circle(c, c, 9), vertical((255, 196, 40), (236, 150, 0)))
    pic.paint(union(segment(c, 5.5, c, 12, 1.4), circle(c, 15.8, 1.5)), (60, 40, 0))
    pic.save(name)


tile_badge('tile_badge.png')

draw_twice(__file__)
