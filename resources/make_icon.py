#!/usr/bin/env python3
"""Writes tarvik.ico, the program's icon, from the pixel art below.

    python3 resources/make_icon.py [OUTPUT]   (default: resources/tarvik.ico)

Two images, 32 x 32 and 16 x 16, each 16 colours (4 bits per pixel) with
a transparency mask: a chequered flag on its pole above a strip of road.
"""
import os
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Art letters and their palette index; "." is transparent.
COLOURS = {"K": 0, "r": 1, "S": 7, "G": 8, "R": 9, "Y": 11, "W": 15}

ART_32 = [
    "................................",
    "...YY...........................",
    "...YY...........................",
    "...SGGGGGGGGGGGGGGGGGGGGGGGGGGG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGKKKKWWWWKKKKWWWWKKKKWWWWG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGWWWWKKKKWWWWKKKKWWWWKKKKG.",
    "...SGGGGGGGGGGGGGGGGGGGGGGGGGGG.",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "...SG...........................",
    "RRRRRRRRR.......................",
    "rrrrrrrrr.......................",
]

ART_16 = [
    "................",
    ".YYGGGGGGGGGGGG.",
    ".SGGKKWWKKWWKKG.",
    ".SGGKKWWKKWWKKG.",
    ".SGGWWKKWWKKWWG.",
    ".SGGWWKKWWKKWWG.",
    ".SGGKKWWKKWWKKG.",
    ".SGGKKWWKKWWKKG.",
    ".SGGWWKKWWKKWWG.",
    ".SGGWWKKWWKKWWG.",
    ".SGGGGGGGGGGGGG.",
    ".SG.............",
    ".SG.............",
    ".SG.............",
    ".SG.............",
    "RRRRR...........",
]


def padded(row_bytes):
    """Bitmap rows are padded to a multiple of four bytes."""
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def image(art):
    """One icon image: BITMAPINFOHEADER, palette, colour bits, mask bits."""
    size = len(art)
    assert all(len(row) == size for row in art), "the art must be square"
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour = b""
    mask = b""
    for row in reversed(art):  # bottom-up
        indices = [COLOURS.get(c, 0) for c in row]
        colour += padded(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2)))
        bits = 0
        mask_row = b""
        for i, c in enumerate(row):
            bits = (bits << 1) | (1 if c == "." else 0)
            if i % 8 == 7:
                mask_row += bytes([bits])
                bits = 0
        mask += padded(mask_row)
    return size, header + palette + colour + mask


def icon(arts):
    images = [image(art) for art in arts]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "tarvik.ico")
    with open(path, "wb") as f:
        f.write(icon([ART_32, ART_16]))


if __name__ == "__main__":
    main()
