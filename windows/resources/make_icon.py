#!/usr/bin/python3
"""Writes the program's Windows icon (.ico) from its PNG pictures.

Usage: make_icon.py OUT.ico PNG...

The small pictures (16 to 32 pixels: the title bar, the taskbar and
Alt+Tab at 100 and 150 %) become uncompressed 32-bit bitmaps, which
Windows draws without decoding anything; from 48 pixels on each is stored
as the PNG file it is, byte for byte, which Windows reads from Vista on
(the program needs 7): as bitmaps, the 48- to 256-pixel pictures would be
360 000 bytes of the program, against 12 000 as PNG. ImageMagick wrote the
icon once, but some of its versions store even the 256-pixel picture as a
bitmap whatever they are asked, so the program's size and bytes followed
the version installed. Here the bytes depend on the pictures alone: the
PNGs are only decoded, never encoded.

Reads 8-bit PNGs in RGB, RGBA or a palette (with or without tRNS), not
interlaced: what dist/icons and resources/icon.png hold. Anything else is
refused rather than guessed at.
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# The smallest picture stored as its PNG.
PNG_FROM = 48


def read_png(path):
    """The picture as (width, height, rows of (r, g, b, a) tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        sys.exit(f"{path}: not a PNG file")
    pos = len(PNG_SIGNATURE)
    header = None
    palette = []
    transparency = b""
    compressed = bytearray()
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        sys.exit(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 3: 1, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        sys.exit(f"{path}: only 8-bit, non-interlaced RGB, RGBA or palette PNGs are read")
    raw = zlib.decompress(bytes(compressed))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        sys.exit(f"{path}: image data of {len(raw)} bytes for {width}x{height}")

    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + nearest) & 0xFF
            elif kind != 0:
                sys.exit(f"{path}: unknown row filter {kind}")
        previous = line
        if colour == 2:
            rows.append([(*line[i:i + 3], 255) for i in range(0, stride, 3)])
        elif colour == 6:
            rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        else:
            rows.append([(*palette[i], transparency[i] if i < len(transparency) else 255)
                         for i in line])
    return width, height, rows


def bitmap_entry(width, height, rows):
    """The picture as an icon's DIB: a BITMAPINFOHEADER of twice the height
    (colours and mask together), the BGRA rows bottom-up, then the 1-bit
    AND mask, each of its rows padded to four bytes, set where the picture
    is fully transparent (what Windows without alpha blending draws)."""
    mask_stride = (width + 31) // 32 * 4
    colours = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            colours += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: make_icon.py OUT.ico PNG...")
    out, sources = argv[1], argv[2:]
    images = []
    for path in sources:
        width, height, rows = read_png(path)
        if width != height or width > 256:
            sys.exit(f"{path}: {width}x{height}; an icon's pictures are square, at most 256")
        if width >= PNG_FROM:
            with open(path, "rb") as f:
                body = f.read()
        else:
            body = bitmap_entry(width, height, rows)
        images.append((width, body))

    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for width, body in images:
        # 256 is written as 0 in the byte the size has.
        directory += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, 1, 32,
                                 len(body), offset)
        offset += len(body)
    with open(out, "wb") as f:
        f.write(directory)
        for _, body in images:
            f.write(body)


if __name__ == "__main__":
    main(sys.argv)
