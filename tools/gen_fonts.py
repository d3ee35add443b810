#!/usr/bin/env python3
"""Build Brimvex's two pixel fonts as TrueType files.

The glyph bitmaps live in glyphs.py. Every bitmap is turned into the
outline of its ink (the union of its square pixels, traced into closed
contours, holes included), so the fonts render crisply wherever one
pixel lands on a whole number of screen pixels: 8 pixels per em, so
sizes 16 and 24 map each pixel to 2x2 and 3x3 screen pixels.

Outputs:
  assets/font/uni0553-webfont.ttf   "Brimvex Pixel"       (the game's text font)
  assets/font/04B_03__.ttf          "Brimvex Pixel Small" (engine default/debug font)

The result is byte-stable: the head table's dates are fixed and
fontTools is told not to stamp the save time.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyphs  # noqa: E402

UPM = 1024
PX = 128  # font units per bitmap pixel: 8 pixels per em
# 2024-01-01T00:00:00Z in seconds since 1904-01-01 (the head table's epoch)
FIXED_DATE = 3786825600
VERSION = "1.000"

def glyph_name(ch):
    """Stable glyph names: letters by themselves, the rest as uniXXXX."""
    if ch == " ":
        return "space"
    if ch.isascii() and ch.isalpha():
        return ch
    return "uni%04X" % ord(ch)


def trace(pixels):
    """Trace the union of unit squares at (col, y) (y grows upwards) into
    closed contours. Outer contours run clockwise, holes counter-clockwise
    (TrueType convention). Returns a list of point lists (corner coords)."""
    edges = {}  # start point -> list of end points

    def add(a, b):
        # an edge cancels its reverse (shared side of two ink pixels)
        rev = edges.get(b)
        if rev is not None and a in rev:
            rev.remove(a)
            if not rev:
                del edges[b]
            return
        edges.setdefault(a, []).append(b)

    for (x, y) in sorted(pixels):
        # clockwise with y up: left side up, top side right, right side down, bottom side left
        add((x, y), (x, y + 1))
        add((x, y + 1), (x + 1, y + 1))
        add((x + 1, y + 1), (x + 1, y))
        add((x + 1, y), (x, y))

    contours = []
    while edges:
        start = min(edges)
        contour = [start]
        prev = None
        cur = start
        while True:
            outs = edges[cur]
            if len(outs) == 1:
                nxt = outs[0]
            else:
                # two pixels touching only at this corner: turn right (stay
                # on the current pixel) so contours never cross
                dx0, dy0 = (cur[0] - prev[0], cur[1] - prev[1])
                right = (dy0, -dx0)
                nxt = None
                for o in outs:
                    if (o[0] - cur[0], o[1] - cur[1]) == right:
                        nxt = o
                assert nxt is not None
            outs.remove(nxt)
            if not outs:
                del edges[cur]
            prev, cur = cur, nxt
            if cur == start:
                break
            contour.append(cur)
        contours.append(simplify(contour))
    return contours


def simplify(points):
    """Drop points that lie on a straight run."""
    out = []
    n = len(points)
    for i in range(n):
        a, b, c = points[i - 1], points[i], points[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) != 0:
            out.append(b)
    return out


def build_font(table, metrics, family, path):
    base = metrics["baseline_row"]
    order = [".notdef"]
    cmap = {}
    glyf = {}
    hmtx = {}

    # .notdef: hollow box
    w = 4
    h = base + 1
    box = {(x, y) for x in range(w) for y in range(h) if x in (0, w - 1) or y in (0, h - 1)}
    glyf[".notdef"], lsb = make_glyph(box)
    hmtx[".notdef"] = ((w + 1) * PX, lsb)

    for ch in glyphs.PRINTABLE:
        name = glyph_name(ch)
        order.append(name)
        cmap[ord(ch)] = name
        width, ink = glyphs.ink(table, ch)
        if ch == " ":
            ink = set()
            width = metrics["space"]
        # row r (from the top) sits at y = base - r in pixel units above the baseline
        pix = {(c, base - r) for (c, r) in ink}
        glyf[name], lsb = make_glyph(pix)
        hmtx[name] = ((width + 1) * PX, lsb)
    # U+00A0 shares the space
    cmap[0xA0] = "space"

    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupHead(unitsPerEm=UPM, created=FIXED_DATE, modified=FIXED_DATE,
                 fontRevision=1.0, lowestRecPPEM=8)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyf)
    fb.setupHorizontalMetrics(hmtx)
    ascent = metrics["ascent"] * PX
    descent = metrics["descent"] * PX
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    style = "Regular"
    ps_name = family.replace(" ", "") + "-" + style
    fb.setupNameTable({
        "copyright": "Copyright (c) the Brimvex project. Original pixel design.",
        "familyName": family,
        "styleName": style,
        "uniqueFontIdentifier": "%s;%s" % (ps_name, VERSION),
        "fullName": "%s %s" % (family, style),
        "version": "Version %s" % VERSION,
        "psName": ps_name,
        "licenseDescription": "Made for Brimvex; free to use with the game's sources.",
    }, mac=False)
    cap = (base + 1) * PX
    xh = (base - 1) * PX
    fb.setupOS2(
        sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
        usWinAscent=ascent, usWinDescent=descent,
        sxHeight=xh, sCapHeight=cap,
        achVendID="BRMV", fsType=0, usWeightClass=400, usWidthClass=5,
        fsSelection=0x40 | 0x80,  # REGULAR, USE_TYPO_METRICS
        version=4,
    )
    fb.setupPost(isFixedPitch=0, underlinePosition=-PX, underlineThickness=PX)
    # no hinting instructions: outlines sit on the pixel grid already
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fb.save(path)


def make_glyph(pix):
    pen = TTGlyphPen(None)
    for contour in trace(pix):
        pen.moveTo((contour[0][0] * PX, contour[0][1] * PX))
        for (x, y) in contour[1:]:
            pen.lineTo((x * PX, y * PX))
        pen.closePath()
    g = pen.glyph()
    lsb = min((x for (x, y) in pix), default=0) * PX
    return g, lsb


def main():
    # BRIMVEX_ASSETS_OUT redirects the output (used by generate_assets.sh --check)
    root = (os.environ.get("BRIMVEX_ASSETS_OUT")
            or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    build_font(glyphs.BIG, glyphs.BIG_METRICS, "Brimvex Pixel",
               os.path.join(root, "font", "uni0553-webfont.ttf"))
    build_font(glyphs.SMALL, glyphs.SMALL_METRICS, "Brimvex Pixel Small",
               os.path.join(root, "font", "04B_03__.ttf"))


if __name__ == "__main__":
    main()
