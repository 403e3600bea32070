#!/usr/bin/env python3
"""Draws the program's own icons and bitmaps (toolbar, caption strip) as
24-bit BMP and 32-bit ICO files; run it again after changing a picture."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b); rows are stored bottom-up, padded to 4 bytes."""
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def ico(path, size, pixel):
    """One 32-bit image with its AND mask; pixel(x, y) -> (r, g, b, a)."""
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            xor += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    andmask = bytes(mask_row * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    image = info + xor + andmask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


NAVY = (0, 40, 104)
GOLD = (232, 184, 48)
RED = (200, 32, 32)
WHITE = (255, 255, 255)


def candle_icon(accent):
    def px(x, y):
        if x < 2 or y < 2 or x > 29 or y > 29:
            return (0, 0, 0, 0)
        # three candles on a navy field
        for cx, top, bottom in ((9, 8, 22), (16, 5, 18), (23, 11, 26)):
            if abs(x - cx) <= 2 and top <= y <= bottom:
                return accent + (255,)
            if x == cx and top - 3 <= y <= bottom + 3:
                return WHITE + (255,)
        return NAVY + (255,)
    return px


def toolbar(x, y):
    # eight 16 x 15 cells, each a coloured square with a white frame
    cell = x // 16
    cx = x % 16
    colours = [(0, 128, 192), (192, 64, 0), (0, 144, 64), (160, 0, 160), (224, 160, 0), (64, 64, 160),
               (0, 160, 160), (128, 128, 128)]
    if cx in (1, 14) or y in (1, 13):
        return WHITE
    if 2 <= cx <= 13 and 2 <= y <= 12:
        return colours[cell]
    return (192, 192, 192)


def caption_back(x, y):
    t = y / 19.0
    return (int(0 + 40 * t), int(40 + 60 * t), int(104 + 80 * t))


def caption_left(x, y):
    if (x - 10) ** 2 + (y - 10) ** 2 <= 49:
        return GOLD
    return caption_back(x, y)


# 5 x 7 glyphs of the brand word, drawn into title.bmp
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
}


def caption_title(x, y):
    word = "VANTELO"
    left = (100 - (len(word) * 6 * 2 - 2)) // 2
    gx, gy = (x - left) // 2, (y - 3) // 2
    if 0 <= gy < 7 and gx >= 0:
        i, col = divmod(gx, 6)
        if i < len(word) and col < 5 and GLYPHS[word[i]][gy][col] == "1":
            return GOLD
    return caption_back(x, y)


def caption_buttons(x, y):
    # 15-pixel cells: minimise, maximise, restore, close, then the same lit
    cell = x // 15
    cx, cy = x % 15, y
    lit = cell >= 4
    kind = cell % 4
    face = (64, 112, 200) if lit else (24, 64, 136)
    ink = WHITE if lit else (208, 216, 232)
    if cx == 0 or cy == 0 or cx == 14 or cy == 14:
        return (8, 24, 64)
    on = False
    if kind == 0:
        on = cy == 10 and 3 <= cx <= 11
    elif kind == 1:
        on = 3 <= cx <= 11 and 3 <= cy <= 11 and (cx in (3, 11) or cy in (3, 4, 11))
    elif kind == 2:
        back = 5 <= cx <= 11 and 3 <= cy <= 8 and (cx in (5, 11) or cy in (3, 8))
        front = 3 <= cx <= 9 and 6 <= cy <= 11 and (cx in (3, 9) or cy in (6, 11))
        on = back or front
    else:
        on = 3 <= cx <= 11 and 3 <= cy <= 11 and (cx == cy or cx + cy == 14)
        face = RED if lit else face
    return ink if on else face


def info_marker(x, y):
    # a gold diamond with a dark centre dot on black, which the chart leaves
    # transparent
    d = abs(x - 4.5) + abs(y - 4.5)
    if d <= 1.0:
        return NAVY
    if d <= 4.5:
        return GOLD
    return (0, 0, 0)


def panel_toggle(pointing_right):
    # a raised grey button with a triangle: right while the panel shows (a
    # press hides it), left while it is hidden
    def px(x, y):
        if y == 0 or x == 0:
            return WHITE
        if y == 14 or x == 19:
            return (64, 64, 64)
        if y == 13 or x == 18:
            return (128, 128, 128)
        dx = x - 7 if pointing_right else 12 - x
        if 0 <= dx <= 5 and abs(y - 7) <= 5 - dx:
            return (0, 0, 0)
        return (192, 192, 192)
    return px


if __name__ == "__main__":
    ico(os.path.join(HERE, "zolt.ico"), 32, candle_icon(GOLD))
    ico(os.path.join(HERE, "zoltdoc.ico"), 32, candle_icon((64, 192, 96)))
    bmp(os.path.join(HERE, "toolbar.bmp"), 128, 15, toolbar)
    bmp(os.path.join(HERE, "infomark.bmp"), 10, 10, info_marker)
    bmp(os.path.join(HERE, "panelshown.bmp"), 20, 15, panel_toggle(True))
    bmp(os.path.join(HERE, "panelhidden.bmp"), 20, 15, panel_toggle(False))
    face = os.path.join(HERE, "face")
    os.makedirs(face, exist_ok=True)
    bmp(os.path.join(face, "left.bmp"), 20, 20, caption_left)
    bmp(os.path.join(face, "tback.bmp"), 1024, 20, caption_back)
    bmp(os.path.join(face, "title.bmp"), 100, 20, caption_title)
    bmp(os.path.join(face, "tbutton.bmp"), 120, 15, caption_buttons)
