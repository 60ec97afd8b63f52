#!/usr/bin/env python3
"""Draws the program's cursors and message-box pictures as PNG files, pixel by pixel, in the
look of the desktop of the time (black outlines, white fills, 32 x 32 cursors). Run it in this
folder after changing a drawing; the PNG files are what the build embeds."""

import struct
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
FACE = (192, 192, 192, 255)
RED = (255, 0, 0, 255)
DARK_RED = (128, 0, 0, 255)
YELLOW = (255, 255, 0, 255)
BLUE = (0, 0, 255, 255)
GREY = (128, 128, 128, 255)

INK = {'#': BLACK, '.': WHITE, ' ': None}


def write_png(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
                  + chunk(b'IEND', b''))


def canvas(width, height, fill=CLEAR):
    return [[fill] * width for _ in range(height)]


def stamp(pixels, art, x0, y0):
    for dy, line in enumerate(art.strip('\n').split('\n')):
        for dx, ch in enumerate(line):
            colour = INK.get(ch)
            if colour is not None and 0 <= y0 + dy < len(pixels) and 0 <= x0 + dx < len(pixels[0]):
                pixels[y0 + dy][x0 + dx] = colour


ARROW = """
#
##
#.#
#..#
#...#
#....#
#.....#
#......#
#.......#
#........#
#.....#####
#..#..#
#.# #..#
##  #..#
#    #..#
     #..#
      ##
"""

# A badge beside the arrow says what the pointer does in the mode.
BADGES = {
    'frame': """
############
#..........#
#.########.#
#.#......#.#
#.#......#.#
#.#......#.#
#.#......#.#
#.#......#.#
#.#......#.#
#.########.#
#..........#
############
""",
    'flow': """
############
#..........#
#.###......#
#.#.#......#
#.###......#
#...#......#
#...####...#
#......#...#
#.....###..#
#......#...#
#..........#
############
""",
    'flowto': """
############
#..........#
#.###..###.#
#.#.#..#.#.#
#.###..###.#
#...#....#.#
#...######.#
#..........#
#..........#
#..........#
#..........#
############
""",
    'empty': """
############
#..........#
#.###......#
#.#.#......#
#.###......#
#...#......#
#...#.#.#..#
#..........#
#.....#.#..#
#..........#
#..........#
############
""",
    'exchange': """
############
#..........#
#...#......#
#..##......#
#.########.#
#..##......#
#...#..#...#
#......##..#
#.########.#
#......##..#
#......#...#
############
""",
    'fromto': """
############
#..........#
#.###..###.#
#.#.#..#.#.#
#.###..###.#
#..#....#..#
#..#....#..#
#..######..#
#..........#
#..........#
#..........#
############
""",
    'margin': """
############
#..........#
#.#........#
#.#..#.....#
#.#..##....#
#.#######..#
#.#..##....#
#.#..#.....#
#.#........#
#.#........#
#..........#
############
""",
    'table': """
############
#..........#
#.########.#
#.#..#...#.#
#.########.#
#.#..#...#.#
#.########.#
#.#..#...#.#
#.########.#
#..........#
#..........#
############
""",
    'framemargin': """
############
#..........#
#.########.#
#.#......#.#
#.#.#....#.#
#.#.#....#.#
#.#.#....#.#
#.#.#....#.#
#.#......#.#
#.########.#
#..........#
############
""",
    'framemarginh': """
############
#..........#
#.########.#
#.#......#.#
#.#......#.#
#.#......#.#
#.#......#.#
#.#.####.#.#
#.#......#.#
#.########.#
#..........#
############
""",
    'footer': """
############
#..........#
#.########.#
#.#......#.#
#.#......#.#
#.#......#.#
#.#......#.#
#.########.#
#.#.####.#.#
#.########.#
#..........#
############
""",
    'vfooter': """
############
#..........#
#.########.#
#.##.....#.#
#.##.....#.#
#.##.....#.#
#.##.....#.#
#.##.....#.#
#.##.....#.#
#.########.#
#..........#
############
""",
}

# The sign for "not here": a ring with a bar across it.
NO_SIGN = """
    #####
  ##.....##
 #.........#
 #......##.#
#......###..#
#.....###...#
#....###....#
#...###.....#
#..###......#
 #.##......#
 #.........#
  ##.....##
    #####
"""

PEN = """
                      ###
                     #...#
                    #.....#
                   #.....#
                  #.#...#
                 #...#.#
                #.....#
               #.....#
              #.....#
             #.....#
            #.....#
           #.....#
          #.....#
         #.....#
        #.....#
       ##....#
       #.#..#
      #...##
      #..#
     #.##
     ###
     #
"""

# An open hand that takes hold of a ruled line; its hot spot is the middle of the palm.
HAND = """
      ##
   ## #.# ##
  #..##..#..#
  #..#...#..#
  ##.#..#..#.#
 #..##..#..#..#
 #...#..#.#..#
  #..........#
  #..........#
   #........#
 ##.........#
#...........#
 #.........#
  #........#
   #......#
    #.....#
    #.....#
    #######
"""

ARROWS = {
    'h': """
   #    #
  ##    ##
 #.######.#
#..........#
 #.######.#
  ##    ##
   #    #
""",
    'v': """
   ##
  #..#
 #....#
####.####
   #..#
   #..#
   #..#
   #..#
####.####
 #....#
  #..#
   ##
""",
    'hv': """
     ##
    #..#
   ##..##
  # #..# #
 ##########
#..........#
 ##########
  # #..# #
   ##..##
    #..#
     ##
""",
    'diag': """
######
#....#
#...#
#....#
#.##..#
## ##..#
    ##..#
     ##..##
      ##...#
       #....#
        #...#
       #....#
       ######
""",
}

SCISSORS_OPEN = """
 #           #
 ##         ##
 #.#       #.#
  #.#     #.#
   #.#   #.#
    #.# #.#
     #.#.#
      #.#
     #.#.#
   ###. .###
  #...# #...#
 #.###   ###.#
 #.#       #.#
 #.###   ###.#
  #...# #...#
   ###   ###
"""

SCISSORS_CLOSED = """
      ##
      #.#
      #.#
      #.#
      #.#
      #.#
      #.#
      #.#
     #.#.#
   ###. .###
  #...# #...#
 #.###   ###.#
 #.#       #.#
 #.###   ###.#
  #...# #...#
   ###   ###
"""

# The I-beam turned a quarter: the caret of vertical text runs across the line.
HBEAM = """
##         ##
#.#########.#
 #.........#
#.#########.#
##         ##
"""


def pointer_with_badge(badge, off=False):
    pixels = canvas(32, 32)
    stamp(pixels, ARROW, 0, 0)
    stamp(pixels, BADGES[badge], 12, 14)
    if off:
        stamp(pixels, NO_SIGN, 19, 19)
    return pixels, (0, 0)


def pen(state):
    pixels = canvas(32, 32)
    stamp(pixels, PEN, 0, 0)
    if state == 'on':
        stamp(pixels, ARROWS['hv'], 18, 20)
    elif state == 'off':
        stamp(pixels, NO_SIGN, 18, 18)
    return pixels, (5, 21)


def hand(extra):
    pixels = canvas(32, 32)
    stamp(pixels, HAND, 0, 4)
    if extra == 'off':
        stamp(pixels, NO_SIGN, 18, 18)
    elif extra:
        stamp(pixels, ARROWS[extra], 17, 17)
    return pixels, (7, 12)


def scissors(art):
    pixels = canvas(32, 32)
    stamp(pixels, art, 0, 0)
    return pixels, (7, 0)


def hbeam():
    pixels = canvas(32, 32)
    stamp(pixels, HBEAM, 9, 13)
    return pixels, (15, 15)


CURSORS = {
    'hbeam': hbeam(),
    'footer': pointer_with_badge('footer'),
    'vfooter': pointer_with_badge('vfooter'),
    'cut-close': scissors(SCISSORS_CLOSED),
    'cut-open': scissors(SCISSORS_OPEN),
    'pen': pen(None),
    'pen-on': pen('on'),
    'pen-off': pen('off'),
    'grab': hand(None),
    'grab-h': hand('h'),
    'grab-a': hand('v'),
    'grab-ha': hand('hv'),
    'grab-off': hand('off'),
    'grab-diag': hand('diag'),
    'sel-frame': pointer_with_badge('frame'),
    'sel-frame-off': pointer_with_badge('frame', True),
    'flow': pointer_with_badge('flow'),
    'flow-off': pointer_with_badge('flow', True),
    'flow-to': pointer_with_badge('flowto'),
    'flow-to-null': pointer_with_badge('flowto', True),
    'flow-to-empty': pointer_with_badge('empty'),
    'ex': pointer_with_badge('exchange'),
    'ex-off': pointer_with_badge('exchange', True),
    'ex-from-to': pointer_with_badge('fromto'),
    'ex-to-off': pointer_with_badge('fromto', True),
    'margin': pointer_with_badge('margin'),
    'margin-off': pointer_with_badge('margin', True),
    'table': pointer_with_badge('table'),
    'table-off': pointer_with_badge('table', True),
    'frame-margin': pointer_with_badge('framemargin'),
    'frame-margin-off': pointer_with_badge('framemargin', True),
    'frame-margin-h': pointer_with_badge('framemarginh'),
    'frame-margin-h-off': pointer_with_badge('framemarginh', True),
}


def disc(pixels, cx, cy, radius, colour):
    for y in range(len(pixels)):
        for x in range(len(pixels[0])):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                pixels[y][x] = colour


def message_picture(kind):
    """48 x 64 on the dialog face, the 32 x 32 sign in its middle."""
    pixels = canvas(48, 64, FACE)
    ox, oy = 8, 16
    sign = canvas(32, 32, None)
    if kind == 'stop':
        disc(sign, 16, 16, 15, BLACK)
        disc(sign, 16, 16, 14, RED)
        for i in range(-6, 7):
            for w in (-1, 0, 1):
                for (x, y) in ((16 + i + w, 16 + i), (16 + i + w, 16 - i - 1)):
                    sign[y][x] = WHITE
    elif kind == 'ques':
        disc(sign, 14, 13, 13, BLACK)
        disc(sign, 14, 13, 12, WHITE)
        tail = """
  #######
  #....#
  #...#
  #..#
  #.#
  ##
  #
"""
        for dy, line in enumerate(tail.strip('\n').split('\n')):
            for dx, ch in enumerate(line):
                if ch != ' ':
                    sign[23 + dy][3 + dx] = BLACK if ch == '#' else WHITE
        disc(sign, 14, 13, 12, WHITE)
        q = """
  ####
 ##..##
##....##
##....##
     ##
    ##
   ##
   ##

   ##
   ##
"""
        for dy, line in enumerate(q.strip('\n').split('\n')):
            for dx, ch in enumerate(line):
                if ch == '#':
                    sign[5 + dy][10 + dx] = BLUE
    else:
        for y in range(2, 30):
            half = (y - 2) * 14 // 28
            for x in range(16 - half - 1, 16 + half + 1):
                edge = x in (16 - half - 1, 16 + half) or y == 29
                sign[y][x] = BLACK if edge else YELLOW
        for y in range(10, 22):
            for x in (15, 16):
                sign[y][x] = BLACK
        for y in (24, 25):
            for x in (15, 16):
                sign[y][x] = BLACK
    for y in range(32):
        for x in range(32):
            if sign[y][x] is not None:
                pixels[oy + y][ox + x] = sign[y][x]
    return pixels


def main():
    hot_spots = []
    for name, (pixels, hot) in CURSORS.items():
        write_png(f'cursor-{name}.png', pixels)
        hot_spots.append(f'{name} {hot[0]} {hot[1]}')
    for kind in ('stop', 'ques', 'excl'):
        write_png(f'message-{kind}.png', message_picture(kind))
    print('\n'.join(hot_spots))


if __name__ == '__main__':
    main()
