#!/usr/bin/env python3
"""Draws the pictures of the forum windows (PNG with alpha).

Run from this folder: python3 make_forum_pictures.py. The PNG files are
committed; this script is their source. Like the skin and page pictures,
shapes are signed-distance functions sampled 4 x 4 per pixel, every run
gives the same bytes, and every picture is drawn at its 96-DPI size
(name.png) and at twice that size (name@2x.png). The palette is the skin's.
"""
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from sdf_drawing import *  # noqa: E402,F403  Picture, the shapes, mix, vertical, shade, draw_twice

BLUE = (0, 120, 212)
BLUE_LIGHT = (40, 146, 230)
GREEN = (49, 140, 60)
GREEN_DARK = (36, 110, 44)
WHITE = (255, 255, 255)


# The mark of a question with a best answer in My questions, 20 x 20: a green
# disc with a white check, drawn before the title.
def answer_mark(name):
    s = 20
    pic = Picture(s, s)
    c = s / 2
    pic.paint(circle(c, c, 9.5), vertical(GREEN, GREEN_DARK))
    pic.paint(union(segment(5.8, 10.4, 8.6, 13.2, 1.35), segment(8.6, 13.2, 14.4, 7, 1.35)), WHITE)
    pic.save(name)


# The picture of an empty My questions list, 120 x 96: a large speech bubble
# with a question mark in it, on a soft shadow, in the light blues of the skin.
def empty_list(name):
    w, h = 120, 96
    pic = Picture(w, h)
    pic.paint(rounded_rect(16, 86, 104, 92, 3), (0, 0, 0), alpha=0.06)
    bubble = union(rounded_rect(14, 6, 106, 68, 14), segment(36, 60, 28, 82, 4.5))
    pic.paint(bubble, (180, 212, 242))
    inner = union(rounded_rect(16.5, 8.5, 103.5, 65.5, 11.5), segment(36, 60, 29.5, 78, 2.2))
    pic.paint(inner, vertical((246, 250, 254), (229, 241, 251)))
    cx, cy = 60, 32
    mark = union(ring_arc(cx, cy - 6, 9, 3.2, math.pi * 1.0, math.pi * 2.5), segment(cx, cy + 3, cx, cy + 8, 3.2),
                 circle(cx, cy + 17, 3.6))
    pic.paint(mark, vertical(BLUE_LIGHT, BLUE))
    pic.save(name)


answer_mark('answer_mark.png')
empty_list('empty_list.png')

draw_twice(__file__)
