#!/usr/bin/env python3
"""Draws Orlenta's icon, banner and notifier skin as 24-bit BMP and 32-bit ICO
files; run it again after changing a picture."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from imagefiles import bmp, ico  # noqa: E402


NAVY = (0, 40, 104)
GOLD = (232, 184, 48)
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)


def arrow_icon(x, y):
    # a gold arrow rising out of a navy disc
    if (x - 15.5) ** 2 + (y - 15.5) ** 2 > 15 ** 2:
        return (0, 0, 0, 0)
    if 13 <= x <= 18 and 12 <= y <= 25:
        return GOLD + (255,)
    if 5 <= y <= 12 and abs(x - 15.5) <= (y - 4):
        return GOLD + (255,)
    return NAVY + (255,)


def banner(x, y):
    # a navy field that lightens downwards, with three rising gold bars
    t = y / 210.0
    base = (int(0 + 30 * t), int(40 + 70 * t), int(104 + 90 * t))
    for i, (left, top) in enumerate(((22, 150), (52, 120), (82, 90))):
        if left <= x < left + 18 and top <= y < 190:
            return GOLD if i == 2 else (200 - 30 * i, 200 - 10 * i, 220)
    if 20 <= x <= 100 and y == 190:
        return WHITE
    return base


def notifier(x, y):
    # a rounded panel; the magenta corners are cut from the window
    w, h, r = 180, 100, 12
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d > r:
        return MAGENTA
    if d > r - 2 or y < 2 or y > h - 3 or x < 2 or x > w - 3:
        return NAVY
    if y < 24:
        return (64, 112, 200)
    return (255, 250, 232)


if __name__ == "__main__":
    ico(os.path.join(HERE, "orlenta.ico"), 32, arrow_icon)
    bmp(os.path.join(HERE, "banner.bmp"), 120, 210, banner)
    bmp(os.path.join(HERE, "notifier.bmp"), 180, 100, notifier)
