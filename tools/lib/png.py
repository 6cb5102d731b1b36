"""Tiny PNG writer and reader (RGB, 8 bits per channel) built on zlib alone.

Every picture generator of the game writes through this module so the files are
byte-for-byte deterministic.
"""
import struct
import zlib


def _chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b) tuples."""
    if len(pixels) != height or any(len(row) != width for row in pixels):
        raise ValueError("pixel rows do not match %d x %d" % (width, height))
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type none
        for r, g, b in row:
            raw += bytes((r, g, b))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def write(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(encode(width, height, pixels))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def _unfilter(kind, line, prior, bpp):
    """Undoes one row's filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth)."""
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - bpp] if i >= bpp else 0
        up = prior[i]
        corner = prior[i - bpp] if i >= bpp else 0
        if kind == 1:
            out[i] = (out[i] + left) & 0xFF
        elif kind == 2:
            out[i] = (out[i] + up) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            out[i] = (out[i] + _paeth(left, up, corner)) & 0xFF
        elif kind != 0:
            raise ValueError("unknown row filter %d" % kind)
    return out


def read(path):
    """Reads an 8-bit RGB or RGBA PNG (as encode() and SDL_image write them); returns
    (width, height, rows of (r, g, b)); an alpha channel is dropped."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, payload = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", payload[:10])
            interlaced = payload[12]
            if depth != 8 or colour not in (2, 6) or interlaced:
                raise ValueError(path + ": only 8-bit RGB or RGBA without interlacing is supported")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += payload
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels + 1
    rows, prior = [], bytearray(stride - 1)
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        prior = _unfilter(line[0], line[1:], prior, channels)
        rows.append([tuple(prior[channels * x:channels * x + 3]) for x in range(width)])
    return width, height, rows
