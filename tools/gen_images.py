#!/usr/bin/env python3
"""Draw Brimvex's pictures.

Every picture is white on a transparent background: the game tints them
by multiplying each channel, so white takes the tint exactly. Transparent
pixels keep a white colour too, so smoothed scaling shows no dark fringe.

Outputs (under assets/):
  graphics/player.png                 runner sheet, 8 x 6 frames of 120 x 120,
                                      8-bit palette (256 alpha levels) + tRNS
  graphics/logo-intro1.png            intro, upper part ("ORLEN K.")
  graphics/logo-intro2.png            intro, lower part ("PRESENTS")
  graphics/gameLogo1.png              title, upper part ("BRIMVEX")
  graphics/gameLogo2.png              title, lower part (solid slab, "KEEP MOVING" cut out)
  graphics/preloader/corvel.png       engine emblem (unused by the game)
  graphics/debug/console_*.png        debug console icons and logo
  font/04B_03__.ttf.png               specimen strip of the small pixel font

PNG files carry no time stamp, so reruns give identical bytes.
"""
import math
import os
import struct
import sys
import zlib

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyphs  # noqa: E402
import runner_figure  # noqa: E402

# BRIMVEX_ASSETS_OUT redirects the output (used by generate_assets.sh --check)
ROOT = (os.environ.get("BRIMVEX_ASSETS_OUT")
        or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
SS = 4  # supersampling for smooth edges


# ---------------------------------------------------------------- output

def save_rgba(alpha, rel):
    """Save an 'L' coverage image as white RGBA."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    white = Image.new("RGB", alpha.size, (255, 255, 255))
    im = white.copy()
    im.putalpha(alpha)
    im.save(path, format="PNG", optimize=False, compress_level=9)


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def save_palette_alpha(alpha, rel, levels=256):
    """Save an 'L' coverage image as an 8-bit palette PNG with a tRNS chunk:
    every palette entry is white, entry i has opacity i * 255 / (levels - 1).
    Written by hand so the palette holds exactly `levels` entries at 8 bits
    per pixel."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    step = 255.0 / (levels - 1)
    idx = alpha.point(lambda v: int(round(v / step)))
    trns = bytes(int(round(i * step)) for i in range(levels))
    w, h = idx.size
    raw = idx.tobytes()
    scan = b"".join(b"\x00" + raw[y * w:(y + 1) * w] for y in range(h))
    png = b"\x89PNG\r\n\x1a\n"
    png += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    png += _chunk(b"PLTE", b"\xff\xff\xff" * levels)
    png += _chunk(b"tRNS", trns)
    png += _chunk(b"IDAT", zlib.compress(scan, 9))
    png += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def downsample(big):
    w, h = big.size
    return big.resize((w // SS, h // SS), Image.BOX)


# ---------------------------------------------------------------- block letters
# Bold display letters on a 5-row grid. Cells that touch diagonally are
# joined by a 45-degree band, which gives clean diagonals and chamfered
# corners. The letters are sheared for a sense of speed.

BLOCK = glyphs.parse(r"""
= B
####.
#...#
####.
#...#
####.
= C
.####
#....
#....
#....
.####
= E
####
#...
###.
#...
####
= I
#
#
#
#
#
= K
#...#
#..#.
###..
#..#.
#...#
= L
#...
#...
#...
#...
####
= M
#...#
##.##
#.#.#
#...#
#...#
= N
#...#
##..#
#.#.#
#..##
#...#
= O
.###.
#...#
#...#
#...#
.###.
= R
####.
#...#
####.
#..#.
#...#
= V
#...#
#...#
#...#
.#.#.
..#..
= X
#...#
.#.#.
..#..
.#.#.
#...#
= .
.
.
.
.
#
= space
..
""")


def block_polys(text, cell_w, cell_h, gap_cells=1.0):
    """Return (polygons in cell-scaled units, total width) for a block word."""
    polys = []
    x0 = 0.0
    for i, ch in enumerate(text):
        start, rows = BLOCK[ch]
        ink = {(c, r) for r, row in enumerate(rows) for c, v in enumerate(row) if v == "#"}
        for (c, r) in ink:
            polys.append([(x0 + c, r), (x0 + c + 1, r), (x0 + c + 1, r + 1), (x0 + c, r + 1)])
            # diagonal bridges
            if (c + 1, r + 1) in ink and (c + 1, r) not in ink and (c, r + 1) not in ink:
                polys.append([(x0 + c + 1, r), (x0 + c + 2, r + 1),
                              (x0 + c + 1, r + 2), (x0 + c, r + 1)])
            if (c - 1, r + 1) in ink and (c - 1, r) not in ink and (c, r + 1) not in ink:
                polys.append([(x0 + c, r), (x0 + c + 1, r + 1),
                              (x0 + c, r + 2), (x0 + c - 1, r + 1)])
        x0 += len(rows[0]) + (gap_cells if i + 1 < len(text) else 0)
    scaled = [[(x * cell_w, y * cell_h) for (x, y) in p] for p in polys]
    return scaled, x0 * cell_w


def draw_block_text(draw, text, cx, cy, cell_w, cell_h, shear=0.2, gap_cells=1.0, fill=255):
    """Draw centred block text on a supersampled canvas (coords in final px)."""
    polys, width = block_polys(text, cell_w, cell_h, gap_cells)
    height = 5 * cell_h
    left = cx - width / 2.0
    top = cy - height / 2.0
    for p in polys:
        pts = []
        for (x, y) in p:
            # shear around the vertical centre so the word stays centred
            xs = x + (height / 2.0 - y) * shear
            pts.append(((left + xs) * SS, (top + y) * SS))
        draw.polygon(pts, fill=fill)


def pixel_text_width(table, text, scale, tracking=1):
    w = 0
    for ch in text:
        gw = len(table[ch][1][0]) if ch != " " else (3 if table is glyphs.BIG else 2)
        w += (gw + tracking) * scale
    return w - tracking * scale


def draw_pixel_text(draw, table, text, x, y, scale, tracking=1, fill=255, ss=SS):
    """Draw text from a glyph table; (x, y) is the top-left of the ascender row."""
    for ch in text:
        start, rows = table[ch]
        gw = len(rows[0]) if ch != " " else (3 if table is glyphs.BIG else 2)
        if ch != " ":
            for r, row in enumerate(rows):
                for c, v in enumerate(row):
                    if v == "#":
                        px = x + c * scale
                        py = y + (start + r) * scale
                        draw.rectangle((px * ss, py * ss, (px + scale) * ss - 1,
                                        (py + scale) * ss - 1), fill=fill)
        x += (gw + tracking) * scale


def canvas(w, h):
    im = Image.new("L", (w * SS, h * SS), 0)
    return im, ImageDraw.Draw(im)


# ---------------------------------------------------------------- pictures

def player():
    save_palette_alpha(runner_figure.sheet(), "graphics/player.png")


def logo_intro():
    # upper part: the maker's name in block letters
    im, d = canvas(278, 45)
    draw_block_text(d, "ORLEN K.", 139, 22.5, 6.6, 7.0, shear=0.18)
    save_rgba(downsample(im), "graphics/logo-intro1.png")
    # lower part: letter-spaced pixel text with two rules
    im, d = canvas(278, 25)
    text = "PRESENTS"
    scale = 2
    tw = pixel_text_width(glyphs.BIG, text, scale, tracking=3)
    x = (278 - tw) // 2
    draw_pixel_text(d, glyphs.BIG, text, x, 5, scale, tracking=3)
    for x0, x1 in ((18, x - 14), (x + tw + 14, 260)):
        d.rectangle((x0 * SS, 11 * SS, x1 * SS - 1, 13 * SS - 1), fill=255)
    save_rgba(downsample(im), "graphics/logo-intro2.png")


def game_logo():
    # upper part (shown at half size): the title in block letters
    im, d = canvas(800, 80)
    draw_block_text(d, "BRIMVEX", 400, 40, 17.0, 13.6, shear=0.22, gap_cells=0.8)
    save_rgba(downsample(im), "graphics/gameLogo1.png")

    # lower part: a solid slanted slab with the motto cut out. In the dark
    # styles it has the background's colour and shows only over platforms,
    # so it is one big bold shape.
    im, d = canvas(800, 144)
    shear = 0.22
    top, bottom = 10, 134
    left, right = 58, 742

    def sx(x, y):
        return (x + ((top + bottom) / 2.0 - y) * shear) * SS

    d.polygon([(sx(left, top), top * SS), (sx(right, top), top * SS),
               (sx(right, bottom), bottom * SS), (sx(left, bottom), bottom * SS)], fill=255)
    # speed notches on the left edge
    for y0, y1, depth in ((26, 40, 70), (52, 66, 110), (78, 92, 46), (104, 118, 86)):
        d.polygon([(sx(left - 1, y0), y0 * SS), (sx(left + depth, y0), y0 * SS),
                   (sx(left + depth, y1), y1 * SS), (sx(left - 1, y1), y1 * SS)], fill=0)
    # the motto, cut out of the slab and sheared like it
    text = "KEEP MOVING"
    scale = 8
    tw = pixel_text_width(glyphs.BIG, text, scale)
    cut, dc = canvas(800, 144)
    x = 800 / 2.0 - tw / 2.0 + 40
    y = (top + bottom) / 2.0 - 7 * scale / 2.0
    draw_pixel_text(dc, glyphs.BIG, text, x, y, scale)
    cut = cut.transform(cut.size, Image.AFFINE,
                        (1, shear, -shear * (top + bottom) / 2.0 * SS, 0, 1, 0),
                        resample=Image.NEAREST)
    im = ImageChops.subtract(im, cut)
    save_rgba(downsample(im), "graphics/gameLogo2.png")


def preloader():
    w, h = 274, 362
    im, d = canvas(w, h)
    cx, cy, r = 137, 140, 104
    # hexagon ring
    def hexagon(rad):
        return [((cx + rad * math.cos(math.radians(60 * k + 30))) * SS,
                 (cy + rad * math.sin(math.radians(60 * k + 30))) * SS) for k in range(6)]
    d.polygon(hexagon(r), fill=255)
    d.polygon(hexagon(r - 14), fill=0)
    # three stacked chevrons pointing right
    for k in range(3):
        x = cx - 44 + k * 30
        pts = [(x, cy - 46), (x + 22, cy - 46), (x + 58, cy), (x + 22, cy + 46),
               (x, cy + 46), (x + 36, cy)]
        d.polygon([(px * SS, py * SS) for (px, py) in pts], fill=255)
    draw_block_text(d, "CORVEL", cx, 314, 7.4, 8.0, shear=0.0, gap_cells=1.0)
    save_rgba(downsample(im), "graphics/preloader/corvel.png")


def console_icons():
    def icon(name, painter, palette=False):
        im, d = canvas(20, 20)
        painter(d, lambda pts: [(x * SS, y * SS) for (x, y) in pts])
        small = downsample(im)
        if palette:
            save_palette_alpha(small.point(lambda v: 255 if v >= 128 else 0),
                               "graphics/debug/console_%s.png" % name, levels=2)
        else:
            save_rgba(small, "graphics/debug/console_%s.png" % name)

    def play(d, P):
        d.polygon(P([(5, 3), (17, 10), (5, 17)]), fill=255)

    def step(d, P):
        d.polygon(P([(3, 3), (13, 10), (3, 17)]), fill=255)
        d.rectangle(P([(14, 3), (17, 17)]), fill=255)

    def pause(d, P):
        d.rectangle(P([(4, 3), (8, 17)]), fill=255)
        d.rectangle(P([(12, 3), (16, 17)]), fill=255)

    def debug(d, P):
        # a small bug: body, head, six legs
        d.ellipse(P([(6, 6), (14, 18)]), fill=255)
        d.ellipse(P([(7.5, 2), (12.5, 7)]), fill=255)
        for y in (8, 11.5, 15):
            d.line(P([(2, y - 1.5), (7, y)]), fill=255, width=SS + 2)
            d.line(P([(18, y - 1.5), (13, y)]), fill=255, width=SS + 2)
        d.line(P([(10, 8), (10, 17)]), fill=0, width=SS)

    def eye(d, P):
        d.ellipse(P([(1, 5), (19, 15)]), fill=255)
        d.ellipse(P([(3, 7), (17, 13)]), fill=0)
        d.ellipse(P([(7, 6), (13, 14)]), fill=255)

    def visible(d, P):
        eye(d, P)

    def hidden(d, P):
        eye(d, P)
        d.line(P([(3, 18), (17, 2)]), fill=0, width=SS * 4)
        d.line(P([(3, 18), (17, 2)]), fill=255, width=SS * 2)

    def output(d, P):
        for y, x1 in ((3, 17), (7, 13), (11, 16), (15, 10)):
            d.rectangle(P([(3, y), (x1, y + 2)]), fill=255)

    icon("play", play)
    icon("step", step)
    icon("pause", pause)
    icon("debug", debug)
    icon("visible", visible)
    icon("hidden", hidden)
    icon("output", output, palette=True)

    # console logo: a rounded terminal window with a prompt
    im, d = canvas(256, 256)
    d.rounded_rectangle((16 * SS, 40 * SS, 240 * SS, 216 * SS), radius=24 * SS, fill=255)
    d.rounded_rectangle((30 * SS, 72 * SS, 226 * SS, 202 * SS), radius=12 * SS, fill=0)
    for x in (40, 58, 76):
        d.ellipse(((x - 6) * SS, 50 * SS, (x + 6) * SS, 62 * SS), fill=0)
    chevron = [(58, 104), (78, 104), (116, 137), (78, 170), (58, 170), (96, 137)]
    d.polygon([(x * SS, y * SS) for (x, y) in chevron], fill=255)
    d.rectangle((128 * SS, 156 * SS, 184 * SS, 172 * SS), fill=255)
    save_rgba(downsample(im), "graphics/debug/console_logo.png")


def font_specimen():
    w, h = 314, 25
    im, d = canvas(w, h)
    line1 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    line2 = "abcdefghijklmnopqrstuvwxyz 0123456789 !?#:[]/-,'"
    s1 = 2
    x1 = (w - pixel_text_width(glyphs.SMALL, line1, s1)) // 2
    draw_pixel_text(d, glyphs.SMALL, line1, x1, 1, s1)
    x2 = (w - pixel_text_width(glyphs.SMALL, line2, 1)) // 2
    draw_pixel_text(d, glyphs.SMALL, line2, x2, 14, 1)
    save_rgba(downsample(im), "font/04B_03__.ttf.png")


def main():
    player()
    logo_intro()
    game_logo()
    preloader()
    console_icons()
    font_specimen()


if __name__ == "__main__":
    main()
