#!/usr/bin/env python3
"""Draws the input method's bitmaps (toolbar strips, icons, symbol pad) as
PNG files beside this script. Run it again after changing a drawing; the
PNG files are the sources the build copies into the device."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

FACE = (212, 208, 200)
SHADOW = (128, 128, 128)
LIGHT = (255, 255, 255)
INK = (0, 0, 0)
BLUE = (40, 60, 160)
MASK = (192, 192, 192)

# A 5 by 7 pixel font for the signs of the pad and a few toolbar marks.
GLYPHS = {
    ',': ["     ", "     ", "     ", "     ", "  ## ", "   # ", "  #  "],
    '.': ["     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "],
    "'": ["  #  ", "  #  ", "  #  ", "     ", "     ", "     ", "     "],
    '"': [" # # ", " # # ", " # # ", "     ", "     ", "     ", "     "],
    '+': ["     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "],
    '~': ["     ", "     ", " #   ", "# # #", "   # ", "     ", "     "],
    ':': ["     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "],
    ';': ["     ", " ##  ", " ##  ", "     ", " ##  ", "  #  ", " #   "],
    '-': ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
    '_': ["     ", "     ", "     ", "     ", "     ", "     ", "#####"],
    '|': ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    '*': ["     ", "# # #", " ### ", "#####", " ### ", "# # #", "     "],
    ')': [" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "],
    '(': ["   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "],
    '>': ["#    ", " #   ", "  #  ", "   # ", "  #  ", " #   ", "#    "],
    '<': ["    #", "   # ", "  #  ", " #   ", "  #  ", "   # ", "    #"],
    '/': ["    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "],
    '!': ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    ']': [" ### ", "   # ", "   # ", "   # ", "   # ", "   # ", " ### "],
    '[': [" ### ", " #   ", " #   ", " #   ", " #   ", " #   ", " ### "],
    '}': [" ##  ", "   # ", "   # ", "    #", "   # ", "   # ", " ##  "],
    '{': ["  ## ", " #   ", " #   ", "#    ", " #   ", " #   ", "  ## "],
    '\\': ["#    ", "#    ", " #   ", "  #  ", "   # ", "    #", "    #"],
    '?': [" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "],
    '@': [" ### ", "#   #", "# ###", "# # #", "# ###", "#    ", " ####"],
    '$': ["  #  ", " ####", "# #  ", " ### ", "  # #", "#### ", "  #  "],
    '#': [" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "],
    '&': [" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"],
    '%': ["##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"],
    '=': ["     ", "     ", "#####", "     ", "#####", "     ", "     "],
    '1': ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    '2': [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    '3': ["#### ", "    #", "    #", " ### ", "    #", "    #", "#### "],
    'x': ["     ", "#   #", " # # ", "  #  ", " # # ", "#   #", "     "],
}

PAD_ROWS = [",.'\"+~", ":;-_|*", ")(></!", "][}{\\?", "@$#&%="]


class Image:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def hline(self, left, right, y, colour):
        self.fill(left, y, right, y + 1, colour)

    def vline(self, x, top, bottom, colour):
        self.fill(x, top, x + 1, bottom, colour)

    def glyph(self, char, x, y, colour):
        for row, bits in enumerate(GLYPHS[char]):
            for column, bit in enumerate(bits):
                if bit == '#':
                    self.put(x + column, y + row, colour)

    def pattern(self, rows, x, y, colour):
        for row, bits in enumerate(rows):
            for column, bit in enumerate(bits):
                if bit == '#':
                    self.put(x + column, y + row, colour)

    def save(self, name):
        raw = b''.join(b'\x00' + bytes(c for pixel in row for c in pixel) for row in self.pixels)
        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
        png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)) +
               chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
        with open(os.path.join(HERE, name), 'wb') as out:
            out.write(png)


# The toolbar's keys: x from, x to (right excluded).
KEYS = [(0, 29), (29, 44), (44, 59), (59, 74), (74, 89), (89, 150), (150, 168), (168, 187), (187, 206),
        (206, 223), (223, 239)]

ARROW_LEFT = ["   #    ", "  ##    ", " #######", "########", " #######", "  ##    ", "   #    "]
ARROW_UP = ["   #   ", "  ###  ", " ##### ", "#######", "  ###  ", "  ###  ", "  ###  "]
ENTER = ["       #", "       #", "  #    #", " ##    #", "########", " ##     ", "  #     "]
BACKSPACE = ["   #######", "  ##     #", " ##  # # #", "##    #  #", " ##  # # #", "  ##     #", "   #######"]
SPACE = ["#                       #", "#                       #", "#########################"]
# The mode key shows the mode: connected writing, one letter, digits.
WORD_MARK = ["                    ", "  #     #       #   ", "  #  #  #  #    #  #", "   ##  ## ##   ##   ",
             "    ###  ## #### #  ", "                    ", "        #           "]
LETTER_MARK = ["            ", "#          #", "#          #", " #        # ", "  ######## ", "            ",
               "     ##     "]


def flipped(rows):
    return [row[::-1] for row in rows]


def turned(rows):
    # Up arrow to down arrow.
    return list(reversed(rows))


def toolbar(mode):
    image = Image(240, 16, FACE)
    image.hline(0, 240, 0, SHADOW)
    for left, right in KEYS:
        image.hline(left, right, 1, LIGHT)
        image.vline(left, 1, 16, LIGHT)
        image.vline(right - 1, 1, 16, SHADOW)
        image.hline(left, right, 15, SHADOW)
    if mode == 'word':
        image.pattern(WORD_MARK, 4, 4, BLUE)
    elif mode == 'letter':
        image.pattern(LETTER_MARK, 8, 4, BLUE)
    else:
        for i, digit in enumerate('123'):
            image.glyph(digit, 4 + 7 * i, 4, BLUE)
    image.pattern(ARROW_LEFT, 32, 4, INK)
    image.pattern(flipped(ARROW_LEFT), 47, 4, INK)
    image.pattern(turned(ARROW_UP), 63, 4, INK)
    image.pattern(ARROW_UP, 78, 4, INK)
    image.pattern(SPACE, 107, 8, INK)
    image.pattern(ENTER, 155, 4, INK)
    image.pattern(BACKSPACE, 172, 4, INK)
    image.glyph('#', 194, 4, INK)
    image.glyph('?', 212, 4, BLUE)
    image.glyph('x', 229, 4, INK)
    return image


def pad():
    image = Image(89, 74, SHADOW)
    for row, signs in enumerate(PAD_ROWS):
        for column, sign in enumerate(signs):
            left, top = 15 * column, 15 * row
            image.fill(left, top, left + 14, top + 14, FACE)
            image.hline(left, left + 14, top, LIGHT)
            image.vline(left, top, top + 14, LIGHT)
            image.glyph(sign, left + 5, top + 4, INK)
    return image


PEN = ["            ##  ", "           #  # ", "          #  #  ", "         #  #   ", "        #  #    ",
       "       #  #     ", "      #  #      ", "     #  #       ", "    #  #        ", "   ## #         ",
       "   ###          ", "  ##            ", "  #             "]


def icon(width):
    image = Image(width, 16, MASK)
    image.pattern(PEN, 0, 1, INK)
    if width > 16:
        image.pattern(WORD_MARK[1:6], 13, 10, BLUE)
    return image


if __name__ == '__main__':
    toolbar('word').save('bitmap-211.png')
    toolbar('letter').save('bitmap-212.png')
    toolbar('digit').save('bitmap-213.png')
    pad().save('bitmap-215.png')
    icon(16).save('bitmap-201.png')
    icon(32).save('bitmap-202.png')
