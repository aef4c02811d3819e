#!/usr/bin/env python3
"""Draws the program's bitmaps and icon into a folder, at build time.

Usage: DrawBitmaps.py OUTPUT_FOLDER

Toolbar strips use the mask colour RGB(192, 192, 192), the tree and list
row strips pure red RGB(255, 0, 0); every cell is 16 pixels wide. The
images are small pictograms, drawn from a few shapes so that they stay
legible at 16x16.
"""
import os
import struct
import sys

GRAY = (192, 192, 192)
RED_MASK = (255, 0, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
SHADE = (128, 128, 128)
YELLOW = (240, 200, 40)
DKYELLOW = (160, 120, 0)
GREEN = (0, 150, 0)
BLUE = (0, 70, 200)
LTBLUE = (120, 170, 240)
CRIMSON = (200, 0, 0)
ORANGE = (230, 120, 0)
PURPLE = (130, 40, 160)
TEAL = (0, 130, 130)
BROWN = (140, 80, 30)

# 3x5 letters for the few pictograms that carry text.
FONT = {
    'A': ["010", "101", "111", "101", "101"], 'C': ["011", "100", "100", "100", "011"],
    'G': ["011", "100", "101", "101", "011"], 'M': ["101", "111", "111", "101", "101"],
    'P': ["110", "101", "110", "100", "100"], 'S': ["011", "100", "010", "001", "110"],
    'U': ["101", "101", "101", "101", "111"], 'V': ["101", "101", "101", "101", "010"],
    'W': ["101", "101", "111", "111", "101"], 'R': ["110", "101", "110", "101", "101"],
    '3': ["110", "001", "010", "001", "110"], '?': ["110", "001", "010", "000", "010"],
    'a': ["000", "011", "101", "101", "011"], 'b': ["100", "110", "101", "101", "110"],
}


class Cell:
    def __init__(self, w, h, back):
        self.w, self.h = w, h
        self.px = [[back] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c, edge=None):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r + r:
                    self.put(x, y, edge if edge and d > (r - 1) * (r - 1) + r - 1 else c)

    def text(self, x, y, s, c):
        for ch in s:
            for j, row in enumerate(FONT[ch]):
                for i, bit in enumerate(row):
                    if bit == '1':
                        self.put(x + i, y + j, c)
            x += 4

    def triangle_right(self, x, y, h, c):
        for i in range(h):
            half = min(i, h - 1 - i)
            self.line(x, y + i, x + half, y + i, c)

    def triangle_left(self, x, y, h, c):
        for i in range(h):
            half = min(i, h - 1 - i)
            self.line(x - half, y + i, x, y + i, c)


# Shapes shared by several pictograms.
def page(c, lines=True):
    c.fill(3, 1, 11, 14, WHITE)
    c.frame(3, 1, 11, 14, DARK)
    if lines:
        for y in (4, 6, 8, 10):
            c.line(5, y, 9, y, SHADE)


def folder(c, body=YELLOW, open_=False):
    c.fill(1, 3, 6, 4, body)
    c.fill(1, 4, 14, 13, body)
    c.frame(1, 4, 14, 13, DKYELLOW)
    if open_:
        c.fill(3, 7, 15, 13, (250, 225, 110))
        c.line(3, 7, 15, 7, DKYELLOW)


def plus(c, x, y, col=GREEN):
    c.fill(x - 1, y - 3, x + 1, y + 3, col)
    c.fill(x - 3, y - 1, x + 3, y + 1, col)


def cross(c, x0, y0, x1, y1, col=CRIMSON):
    for d in (0, 1):
        c.line(x0 + d, y0, x1 + d, y1, col)
        c.line(x1 + d, y0, x0 + d, y1, col)


def cd(c, col=LTBLUE):
    c.disc(8, 8, 6, col, DARK)
    c.disc(8, 8, 1, WHITE)


def person(c, col=BLUE):
    c.disc(8, 4, 3, (240, 190, 150), DARK)
    c.fill(3, 9, 13, 14, col)
    c.frame(3, 9, 13, 14, DARK)


def magnifier(c, x=6, y=6):
    c.disc(x, y, 4, WHITE, DARK)
    c.line(x + 3, y + 3, x + 7, y + 7, BROWN)
    c.line(x + 4, y + 3, x + 8, y + 7, BROWN)


def note(c, col):
    c.fill(9, 2, 10, 11, col)
    c.fill(10, 2, 13, 3, col)
    c.disc(7, 12, 2, col)


def gear(c):
    c.disc(8, 8, 6, SHADE, DARK)
    for x, y in ((8, 1), (8, 15), (1, 8), (15, 8)):
        c.fill(x - 1, y - 1, x + 1, y + 1, DARK)
    c.disc(8, 8, 2, GRAY)


def arrow(c, right):
    if right:
        c.fill(2, 7, 9, 9, GREEN)
        c.triangle_right(9, 3, 11, GREEN)
    else:
        c.fill(7, 7, 14, 9, GREEN)
        c.triangle_left(7, 3, 11, GREEN)


MAIN_TOOLBAR = [
    lambda c: (page(c), plus(c, 11, 11)),                              # 32771 new list
    lambda c: (folder(c), plus(c, 11, 10)),                            # 146 new folder
    lambda c: (page(c), c.line(6, 13, 14, 5, ORANGE), c.line(7, 13, 15, 5, ORANGE)),  # 132 modify
    lambda c: cross(c, 2, 2, 13, 13),                                  # 147 delete
    lambda c: (page(c, False), c.line(4, 8, 7, 11, GREEN), c.line(7, 11, 13, 3, GREEN),
               c.line(4, 9, 7, 12, GREEN), c.line(7, 12, 13, 4, GREEN)),  # 160 recheck
    lambda c: (cd(c), c.line(9, 12, 15, 6, GREEN), c.line(9, 13, 15, 7, GREEN)),  # 170 CD-ROM recheck
    lambda c: (cd(c, (200, 200, 240)), c.text(11, 10, "A", CRIMSON)),  # 149 album
    lambda c: person(c),                                               # 148 artist
    lambda c: (c.fill(2, 2, 13, 13, PURPLE), c.text(6, 5, "G", WHITE)),  # 150 genre
    lambda c: folder(c),                                               # 151 folder
    lambda c: (page(c, False), c.text(1, 6, "C", GREEN), c.text(5, 6, "S", GREEN), c.text(9, 6, "V", GREEN)),  # 153
    lambda c: (page(c), c.fill(5, 11, 9, 12, BLUE)),                   # 155 properties
    lambda c: arrow(c, False),                                         # 177 back
    lambda c: arrow(c, True),                                          # 178 forward
    lambda c: (folder(c, open_=True), magnifier(c, 9, 8)),             # 183 explorer
    lambda c: c.triangle_right(5, 2, 13, GREEN),                       # 133 play
    lambda c: (c.triangle_right(2, 2, 13, GREEN), c.triangle_right(8, 2, 13, GREEN)),  # 134 play all
    lambda c: (c.triangle_right(2, 2, 13, GREEN), plus(c, 12, 12, BLUE)),  # 158 add
    lambda c: (c.text(1, 1, "A", CRIMSON), magnifier(c, 8, 8)),        # 156 same album
    lambda c: (c.disc(4, 3, 2, BLUE), c.fill(1, 6, 7, 8, BLUE), magnifier(c, 9, 8)),  # 157 same artist
    lambda c: (c.fill(2, 2, 13, 13, BLUE), c.fill(4, 2, 11, 6, WHITE), c.fill(5, 9, 10, 13, DARK)),  # 140 save
    lambda c: (folder(c, open_=True), c.line(9, 1, 13, 1, GREEN), c.triangle_right(13, -2, 7, GREEN)),  # 139 load
    lambda c: (page(c, False), c.text(1, 6, "M", BLUE), c.text(5, 6, "3", BLUE), c.text(9, 6, "U", BLUE)),  # 137
    lambda c: gear(c),                                                 # 145 options
    lambda c: (c.disc(8, 8, 7, (255, 255, 200), DKYELLOW), c.text(7, 5, "?", BLUE),
               c.text(6, 5, "?", BLUE)),                               # 166 help
    lambda c: (c.disc(5, 6, 3, CRIMSON), c.disc(10, 6, 3, CRIMSON), c.triangle_right(2, 7, 1, CRIMSON),
               [c.line(2 + i, 8 + i, 13 - i, 8 + i, CRIMSON) for i in range(6)]),  # 192 favourites
    lambda c: (c.fill(1, 4, 14, 11, WHITE), c.frame(1, 4, 14, 11, DARK), c.text(3, 5, "ab", BLACK)),  # 32799
    lambda c: magnifier(c),                                            # 32800 search
    lambda c: (c.fill(1, 3, 14, 12, WHITE), c.frame(1, 3, 14, 12, DARK),
               [c.line(3, y, 12, y, BLUE) for y in (5, 7, 9)]),        # 32801 field
]

PLAYER_TOOLBAR = [
    lambda c: (c.fill(1, 3, 14, 11, WHITE), c.frame(1, 3, 14, 11, DARK)),   # playlist slot
    lambda c: (c.line(1, 7, 14, 7, DARK), c.fill(6, 4, 8, 10, SHADE)),      # slider slot
    lambda c: (c.text(1, 5, "3", BLACK), c.text(9, 5, "3", BLACK)),         # time slot
    lambda c: (c.fill(2, 3, 3, 11, BLACK), c.triangle_left(12, 2, 11, BLACK)),   # prev
    lambda c: c.triangle_right(5, 2, 11, GREEN),                            # play
    lambda c: (c.fill(4, 3, 6, 11, BLUE), c.fill(9, 3, 11, 11, BLUE)),      # pause
    lambda c: c.fill(4, 3, 11, 11, CRIMSON),                                # stop
    lambda c: (c.triangle_right(3, 2, 11, BLACK), c.fill(12, 3, 13, 11, BLACK)),  # next
    lambda c: (c.fill(1, 2, 14, 12, ORANGE), c.text(6, 5, "W", WHITE)),     # Winamp
    lambda c: (c.fill(1, 2, 14, 12, TEAL), c.text(6, 5, "S", WHITE)),       # SCMPX
    lambda c: (c.fill(1, 2, 14, 12, WHITE), c.frame(1, 2, 14, 12, DARK), c.text(2, 5, "M", BLUE),
               c.text(6, 5, "3", BLUE), c.text(10, 5, "U", BLUE)),          # player with M3U
    lambda c: (c.fill(1, 2, 14, 12, WHITE), c.frame(1, 2, 14, 12, DARK), c.text(2, 5, "M", GREEN),
               c.text(6, 5, "P", GREEN), c.text(10, 5, "3", GREEN)),        # player with MP3
]


def greyed(draw):
    """The same pictogram in grey, for nodes without a playable item."""
    def run(c):
        draw(c)
        for y in range(c.h):
            for x in range(c.w):
                p = c.px[y][x]
                if p != RED_MASK:
                    v = (p[0] * 3 + p[1] * 6 + p[2]) // 10
                    c.px[y][x] = (v // 2 + 96,) * 3
    return run


def drive(colour):
    def run(c):
        c.fill(1, 5, 14, 11, colour)
        c.frame(1, 5, 14, 11, DARK)
        c.fill(11, 9, 12, 9, GREEN)
    return run


def network(c):
    c.fill(3, 1, 12, 8, LTBLUE)
    c.frame(3, 1, 12, 8, DARK)
    c.line(8, 9, 8, 12, DARK)
    c.line(2, 13, 14, 13, DARK)


def other(c):
    c.fill(2, 2, 13, 13, (220, 220, 220))
    c.frame(2, 2, 13, 13, DARK)
    c.text(7, 5, "?", DARK)


def group(letter, colour):
    def run(c):
        c.fill(1, 1, 14, 14, colour)
        c.frame(1, 1, 14, 14, DARK)
        c.text(7, 5, letter, WHITE)
    return run


def root(selected):
    def run(c):
        c.disc(8, 8, 7, (80, 160, 230) if selected else (40, 110, 200), DARK)
        c.line(1, 8, 15, 8, (150, 220, 150))
        c.line(8, 1, 8, 15, (150, 220, 150))
        c.disc(8, 8, 3, (150, 220, 150))
    return run


def blank(c):
    pass


album, artist = group("A", CRIMSON), (lambda c: person(c, BLUE))
folder_group, genre = (lambda c: folder(c, (250, 210, 90))), group("G", PURPLE)
TREE = [
    root(False), root(True), (lambda c: folder(c)), (lambda c: folder(c, open_=True)),
    drive(SHADE), greyed(drive(SHADE)), (lambda c: cd(c)), greyed(lambda c: cd(c)),
    network, greyed(network), other, greyed(other),
    album, greyed(album), blank, artist, greyed(artist), blank,
    folder_group, greyed(folder_group), blank, genre, greyed(genre), blank,
]


def row(colour):
    base = lambda c: note(c, colour)
    def unplayable(c):
        note(c, colour)
        greyed(blank)(c)
        cross(c, 1, 8, 7, 14)
    def changed(c):
        note(c, colour)
        c.disc(3, 4, 2, YELLOW, DKYELLOW)
    return [base, unplayable, changed]


LIST_ROWS = row(BLUE) + row(GREEN) + row(ORANGE) + row(SHADE) + row(PURPLE)


def strip(draws, w, h, back):
    cells = []
    for draw in draws:
        c = Cell(w, h, back)
        draw(c)
        cells.append(c)
    return [[p for c in cells for p in c.px[y]] for y in range(h)]


def write_bmp(path, rows):
    """24-bit bottom-up BMP."""
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for (r, g, b) in rows[y]:
            line += bytes((b, g, r))
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def icon_image(size):
    """One 32-bit icon image with its AND mask: a note on a disc."""
    c = Cell(size, size, None)
    s = size / 16
    c.disc(size // 2, size // 2, size // 2 - 1, LTBLUE, DARK)
    c.disc(size // 2, size // 2, max(1, size // 10), WHITE)
    for y in range(int(3 * s), int(11 * s)):
        for x in range(int(10 * s), int(11.5 * s)):
            c.put(x, y, CRIMSON)
    c.disc(int(8.5 * s), int(11 * s), int(2 * s), CRIMSON)
    pixels, mask = bytearray(), bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        bits = 0
        mline = bytearray(mask_stride)
        for x in range(size):
            p = c.px[y][x]
            if p is None:
                pixels += bytes((0, 0, 0, 0))
                mline[x // 8] |= 0x80 >> (x % 8)
            else:
                pixels += bytes((p[2], p[1], p[0], 255))
        mask += mline
        del bits
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + pixels + mask


def write_ico(path, sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def about_picture():
    c = Cell(48, 48, GRAY)
    c.disc(24, 24, 22, LTBLUE, DARK)
    c.disc(24, 24, 4, WHITE, DARK)
    c.fill(29, 8, 32, 32, CRIMSON)
    c.fill(32, 8, 40, 11, CRIMSON)
    c.disc(24, 33, 6, CRIMSON)
    return c.px


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "Toolbar128.bmp"), strip(MAIN_TOOLBAR, 16, 16, GRAY))
    write_bmp(os.path.join(out, "Toolbar197.bmp"), strip(PLAYER_TOOLBAR, 16, 15, GRAY))
    write_bmp(os.path.join(out, "TreeImages.bmp"), strip(TREE, 16, 16, RED_MASK))
    write_bmp(os.path.join(out, "ListRowImages.bmp"), strip(LIST_ROWS, 16, 16, RED_MASK))
    write_bmp(os.path.join(out, "About.bmp"), about_picture())
    write_ico(os.path.join(out, "Velmodex.ico"), [16, 32])


if __name__ == "__main__":
    main()
