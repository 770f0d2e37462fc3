"""Reading, writing and scaling the game's screenshots with Python's own zlib.

The game writes 8-bit RGB PNGs without interlacing; this reads those (and
8-bit RGBA or grey ones, as image tools write them) into rows of RGB bytes,
compares two of them pixel by pixel, and writes them back, scaled up or side
by side for looking at.
"""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # grey, RGB, grey+alpha, RGBA


class Image:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = bytearray(rgb)  # width * height * 3 bytes, row by row

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        row = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                upper_left = previous[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + _paeth(left, up, upper_left)) & 255
            elif kind != 0:
                raise ValueError("unknown PNG filter %d" % kind)
        rows.append(row)
        previous = row
    return rows


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("%s is not a PNG" % path)
    at = 8
    header = None
    compressed = bytearray()
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("%s has no header" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError("%s: only 8-bit non-interlaced PNGs are read" % path)
    bpp = CHANNELS[colour]
    rows = _unfilter(zlib.decompress(bytes(compressed)), width, height, bpp)
    rgb = bytearray()
    for row in rows:
        if colour == 2:
            rgb += row
        elif colour == 6:
            for i in range(0, len(row), 4):
                rgb += row[i:i + 3]
        else:
            for i in range(0, len(row), bpp):
                rgb += bytes((row[i],)) * 3
    return Image(width, height, rgb)


def write_png(path, image):
    raw = bytearray()
    stride = image.width * 3
    for y in range(image.height):
        raw.append(0)
        raw += image.rgb[y * stride:(y + 1) * stride]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def differing_pixels(a, b):
    """Pixels that differ between two images of one size; None when the sizes differ."""
    if (a.width, a.height) != (b.width, b.height):
        return None
    count = 0
    for i in range(0, len(a.rgb), 3):
        if a.rgb[i:i + 3] != b.rgb[i:i + 3]:
            count += 1
    return count


def scaled(image, factor):
    """Each pixel as a factor x factor block."""
    out = bytearray()
    for y in range(image.height):
        row = bytearray()
        for x in range(image.width):
            row += bytes(image.pixel(x, y)) * factor
        out += row * factor
    return Image(image.width * factor, image.height * factor, out)


def side_by_side(images, gap=4):
    """The images left to right on a grey ground, tops aligned."""
    height = max(i.height for i in images)
    width = sum(i.width for i in images) + gap * (len(images) - 1)
    out = Image(width, height, bytes((96, 96, 96)) * (width * height))
    left = 0
    for image in images:
        for y in range(image.height):
            at = 3 * (y * width + left)
            out.rgb[at:at + 3 * image.width] = image.rgb[3 * y * image.width:3 * (y + 1) * image.width]
        left += image.width + gap
    return out
