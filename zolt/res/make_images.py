#!/usr/bin/env python3
"""Draws the program's own icons and pictures (toolbar, chart markers and panel
buttons, caption strip, the notice's picture and its animation) as 24-bit BMP,
32-bit ICO, baseline JPEG and animated GIF files; run it again after changing a
picture."""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from imagefiles import bmp, ico  # noqa: E402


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


def indicator_tree(x, y):
    # two 16 x 16 images on the mask green: a closed folder for a category, a
    # small rising chart for an indicator
    green = (0, 255, 0)
    cell, cx = x // 16, x % 16
    if cell == 0:
        if 1 <= cx <= 6 and 3 <= y <= 4:
            return GOLD
        if 1 <= cx <= 14 and 5 <= y <= 13:
            return NAVY if cx in (1, 14) or y in (5, 13) else GOLD
        return green
    if cx == 1 and 1 <= y <= 14 or y == 14 and 1 <= cx <= 14:
        return NAVY
    for x0, y0, x1, y1 in ((2, 11, 6, 7), (6, 7, 9, 9), (9, 9, 14, 3)):
        if x0 <= cx <= x1:
            t = (cx - x0) / (x1 - x0)
            if abs(y - (y0 + (y1 - y0) * t)) < 1.0:
                return RED
    return green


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


# ---- baseline JPEG (4:4:4 YCbCr, the standard tables) ----

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
          7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
          39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
Q_LUM = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17,
         22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78,
         87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
Q_CHR = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66,
         99, 99, 99, 99, 99, 99] + [99] * 32
DC_LUM = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHR = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUM = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435"
    "363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798"
    "999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4"
    "f5f6f7f8f9fa"))
AC_CHR = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a26272829"
    "2a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495"
    "969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3"
    "f4f5f6f7f8f9fa"))


def huffman_codes(table):
    bits, values = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.put(1, 1)


def magnitude(v):
    size = 0 if v == 0 else int(abs(v)).bit_length()
    bits = v if v >= 0 else v + (1 << size) - 1
    return size, bits


COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def fdct(block):
    out = [0.0] * 64
    for v in range(8):
        for u in range(8):
            s = 0.0
            for y in range(8):
                for x in range(8):
                    s += block[y * 8 + x] * COS[u][x] * COS[v][y]
            cu = math.sqrt(0.5) if u == 0 else 1.0
            cv = math.sqrt(0.5) if v == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


def jpeg(path, w, h, pixel):
    planes = [[0.0] * (w * h) for _ in range(3)]
    for y in range(h):
        for x in range(w):
            r, g, b = pixel(x, y)
            planes[0][y * w + x] = 0.299 * r + 0.587 * g + 0.114 * b
            planes[1][y * w + x] = -0.168736 * r - 0.331264 * g + 0.5 * b + 128
            planes[2][y * w + x] = 0.5 * r - 0.418688 * g - 0.081312 * b + 128
    tables = [(Q_LUM, huffman_codes(DC_LUM), huffman_codes(AC_LUM)), (Q_CHR, huffman_codes(DC_CHR),
                                                                      huffman_codes(AC_CHR))]
    bw = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                quant, dc, ac = tables[0 if c == 0 else 1]
                block = [planes[c][min(by + y, h - 1) * w + min(bx + x, w - 1)] - 128
                         for y in range(8) for x in range(8)]
                coef = fdct(block)
                q = [int(round(coef[ZIGZAG[i]] / quant[ZIGZAG[i]])) for i in range(64)]
                size, bits = magnitude(q[0] - previous[c])
                previous[c] = q[0]
                bw.put(*dc[size])
                bw.put(bits, size)
                run = 0
                for i in range(1, 64):
                    if q[i] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bw.put(*ac[0xF0])
                        run -= 16
                    size, bits = magnitude(q[i])
                    bw.put(*ac[(run << 4) | size])
                    bw.put(bits, size)
                    run = 0
                if run:
                    bw.put(*ac[0x00])
    bw.flush()

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body
    out = b"\xff\xd8"
    out += segment(0xE0, b"JFIF\0" + struct.pack(">BBBHHBB", 1, 1, 0, 72, 72, 0, 0))
    out += segment(0xDB, bytes([0]) + bytes(Q_LUM[ZIGZAG[i]] for i in range(64)))
    out += segment(0xDB, bytes([1]) + bytes(Q_CHR[ZIGZAG[i]] for i in range(64)))
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls_id, table in ((0x00, DC_LUM), (0x10, AC_LUM), (0x01, DC_CHR), (0x11, AC_CHR)):
        out += segment(0xC4, bytes([cls_id]) + bytes(table[0]) + bytes(table[1]))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bytes(bw.out) + b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(out)


# ---- animated GIF: a 256-entry global table, LZW with 9-bit codes throughout ----

def gif_image_data(pixels):
    codes = []
    for i, p in enumerate(pixels):
        if i % 250 == 0:
            codes.append(256)  # clear before the table would need 10-bit codes
        codes.append(p)
    codes.append(257)
    data, acc, n = bytearray(), 0, 0
    for c in codes:
        acc |= c << n
        n += 9
        while n >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        data.append(acc & 0xFF)
    out = bytearray([8])
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    return bytes(out + b"\0")


def gif(path, w, h, palette, frames):
    """frames: (left, top, width, height, delay or None, disposal, pixel(x, y) -> index)."""
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    out += b"".join(bytes(palette[i] if i < len(palette) else (0, 0, 0)) for i in range(256))
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for left, top, fw, fh, delay, disposal, pixel in frames:
        if delay is not None:
            out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, disposal << 2, delay, 0, 0)
        out += struct.pack("<BHHHHB", 0x2C, left, top, fw, fh, 0)
        out += gif_image_data([pixel(x, y) for y in range(fh) for x in range(fw)])
    out += b"\x3b"
    with open(path, "wb") as f:
        f.write(out)


# The notice's picture: a gold coin on a blue field.
def notice_picture(x, y):
    d = math.hypot(x - 23.5, y - 15.5)
    if d < 11:
        return GOLD if d < 9 else (160, 112, 16)
    return (64 + x * 2, 112 + y * 2, 200)


# The animation beside the notice, 64 x 64: a field, then a red square that goes
# (restore to background), a blue square that puts back what it covered (restore
# to previous), and a green square without a control block. Display times of
# 0, 4 and 50 hundredths, and none.
ANIM_PALETTE = [(240, 240, 240), (0, 40, 104), (232, 184, 48), (200, 32, 32), (32, 64, 200), (32, 160, 64)]


def anim_field(x, y):
    return 2 if (x // 8 + y // 8) % 2 == 0 else 1


ANIM_FRAMES = [
    (0, 0, 64, 64, 0, 0, anim_field),
    (8, 8, 20, 20, 4, 2, lambda x, y: 3),
    (30, 30, 24, 24, 50, 3, lambda x, y: 4),
    (40, 4, 16, 16, None, 0, lambda x, y: 5),
]


if __name__ == "__main__":
    ico(os.path.join(HERE, "zolt.ico"), 32, candle_icon(GOLD))
    ico(os.path.join(HERE, "zoltdoc.ico"), 32, candle_icon((64, 192, 96)))
    bmp(os.path.join(HERE, "toolbar.bmp"), 128, 15, toolbar)
    bmp(os.path.join(HERE, "infomark.bmp"), 10, 10, info_marker)
    bmp(os.path.join(HERE, "indicatortree.bmp"), 32, 16, indicator_tree)
    bmp(os.path.join(HERE, "panelshown.bmp"), 20, 15, panel_toggle(True))
    bmp(os.path.join(HERE, "panelhidden.bmp"), 20, 15, panel_toggle(False))
    face = os.path.join(HERE, "face")
    os.makedirs(face, exist_ok=True)
    bmp(os.path.join(face, "left.bmp"), 20, 20, caption_left)
    bmp(os.path.join(face, "tback.bmp"), 1024, 20, caption_back)
    bmp(os.path.join(face, "title.bmp"), 100, 20, caption_title)
    bmp(os.path.join(face, "tbutton.bmp"), 120, 15, caption_buttons)
    jpeg(os.path.join(face, "JP.jpg"), 48, 32, notice_picture)
    gif(os.path.join(face, "ssjp1.gif"), 64, 64, ANIM_PALETTE, ANIM_FRAMES)
