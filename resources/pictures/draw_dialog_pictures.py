#!/usr/bin/env python3
"""Draws the pictures of the About boxes and the customisation dialog as PNG files, pixel by
pixel, in the sixteen-colour look of the desktop of the time: the program's icon, the maker's
icon, the hammer icon (32 x 32) and the maker's logo. Run it in this folder after changing a
drawing; the PNG files are what the build embeds."""

from draw_pictures import BLACK, BLUE, CLEAR, DARK_RED, FACE, GREY, RED, WHITE, YELLOW, canvas, disc, write_png

NAVY = (0, 0, 128, 255)
TEAL = (0, 128, 128, 255)
BROWN = (128, 64, 0, 255)
LIGHT_BROWN = (192, 128, 64, 255)
SILVER = (192, 192, 192, 255)


def line(pixels, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps if steps else x0
        y = y0 + (y1 - y0) * i // steps if steps else y0
        if 0 <= y < len(pixels) and 0 <= x < len(pixels[0]):
            pixels[y][x] = colour


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour


def program_icon():
    """A page written vertically, with a pen over it."""
    pixels = canvas(32, 32)
    rect(pixels, 5, 2, 24, 30, WHITE)
    for x in range(5, 24):
        pixels[2][x] = BLACK
        pixels[29][x] = BLACK
    for y in range(2, 30):
        pixels[y][5] = BLACK
        pixels[y][23] = BLACK
    # The folded corner.
    for i in range(6):
        for x in range(24 - 6 + i, 24):
            pixels[2 + i][x] = CLEAR if x > 24 - 6 + i else BLACK
        pixels[2 + i][23 - 6 + i] = BLACK
    for x in range(18, 24):
        pixels[8][x] = BLACK
    for y in range(2, 9):
        pixels[y][17] = BLACK
    for y in range(3, 8):
        for x in range(18, 23):
            if x - 18 < y - 2:
                pixels[y][x] = SILVER
    # Columns of text, read from the right.
    for column, length in ((20, 17), (16, 20), (12, 14), (8, 18)):
        for y in range(11 if column == 20 else 5, 11 + length if column == 20 else 5 + length, 1):
            if y % 4 != 3 and y < 27:
                pixels[y][column] = NAVY
                pixels[y][column + 1] = NAVY
    # The pen, from the lower right to a point on the page.
    for i in range(14):
        x, y = 16 + i, 20 - i
        for w in range(-1, 2):
            if 0 <= x + w < 32:
                pixels[y][x + w] = RED if w == 0 else DARK_RED
    pixels[21][15] = BLACK
    pixels[20][15] = BLACK
    pixels[21][16] = BLACK
    return pixels


def maker_icon():
    """The maker's mark: a white T in a navy diamond."""
    pixels = canvas(32, 32)
    for y in range(32):
        half = 15 - abs(y - 15) if y < 31 else -1
        for x in range(16 - half - 1, 16 + half + 1):
            if 0 <= x < 32 and half >= 0:
                edge = x in (16 - half - 1, 16 + half)
                pixels[y][x] = BLACK if edge else NAVY
    rect(pixels, 9, 9, 23, 12, WHITE)
    rect(pixels, 14, 12, 18, 24, WHITE)
    rect(pixels, 12, 23, 20, 24, TEAL)
    return pixels


def oriented_box(pixels, cx, cy, half_length, half_width, fill, shade):
    """A rectangle turned 45 degrees: its length runs from the upper left to the lower right."""
    for y in range(len(pixels)):
        for x in range(len(pixels[0])):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            along, across = (dx + dy) / 1.4142, (dx - dy) / 1.4142
            if abs(along) <= half_length and abs(across) <= half_width:
                edge = abs(along) > half_length - 1 or abs(across) > half_width - 1
                pixels[y][x] = BLACK if edge else (shade if across < 0 else fill)


def hammer_icon():
    """A hammer lying across from the lower left to the upper right."""
    pixels = canvas(32, 32)
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - 15, y + 0.5 - 17
            along, across = (dx - dy) / 1.4142, (dx + dy) / 1.4142
            if -15 <= along <= 8 and abs(across) <= 2:
                pixels[y][x] = BLACK if abs(across) > 1 or along < -14 else (LIGHT_BROWN if across < 0 else BROWN)
    oriented_box(pixels, 22.5, 9.5, 8, 3.5, GREY, SILVER)
    return pixels


GLYPHS = {
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'V': ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
}


def logo():
    """The maker's name in capitals on a band shading from navy to teal, with a shadow."""
    width, height = 168, 30
    pixels = canvas(width, height, FACE)
    for x in range(width):
        colour = NAVY if x < width // 2 else TEAL
        for y in range(3, height - 3):
            pixels[y][x] = colour
    for x in range(width):
        pixels[2][x] = WHITE
        pixels[height - 3][x] = BLACK
    text = 'TOLVERMIAN'
    scale = 2
    x0 = (width - (len(text) * 6 - 1) * scale) // 2
    y0 = (height - 7 * scale) // 2
    for n, letter in enumerate(text):
        for gy, row in enumerate(GLYPHS[letter]):
            for gx, ch in enumerate(row):
                if ch != '#':
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        x = x0 + (n * 6 + gx) * scale + sx
                        y = y0 + gy * scale + sy
                        pixels[y + 1][x + 1] = BLACK
                        pixels[y][x] = YELLOW if gy < 3 else WHITE
    return pixels


def main():
    write_png('icon-program.png', program_icon())
    write_png('icon-maker.png', maker_icon())
    write_png('icon-hammer.png', hammer_icon())
    write_png('logo-maker.png', logo())


if __name__ == '__main__':
    main()
