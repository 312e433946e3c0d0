"""Frames as plain RGB pixels: PNG files read and written with zlib alone, and two frames compared.

A frame is (width, height, bytes) with three bytes a pixel, rows top first: what the scripted runner
writes and what the page's canvas holds once its alpha is dropped.
"""
import struct
import zlib


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing (the runner writes RGB)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA PNG files without interlacing are read" % path)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError("%s: unknown row filter %d" % (path, kind))
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 4:
        pixels = rgba_to_rgb(pixels)
    return width, height, pixels


def rgba_to_rgb(rgba):
    out = bytearray(len(rgba) // 4 * 3)
    out[0::3] = rgba[0::4]
    out[1::3] = rgba[1::4]
    out[2::3] = rgba[2::4]
    return bytes(out)


def write_png(path, frame):
    width, height, pixels = frame
    stride = width * 3
    raw = b"".join(b"\x00" + pixels[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def differing_pixels(a, b):
    """The (x, y) of every pixel where two frames of one size differ."""
    width, height, pa = a
    _, _, pb = b
    if pa == pb:
        return []
    out = []
    stride = width * 3
    for y in range(height):
        ra, rb = pa[y * stride:(y + 1) * stride], pb[y * stride:(y + 1) * stride]
        if ra == rb:
            continue
        for x in range(width):
            if ra[x * 3:x * 3 + 3] != rb[x * 3:x * 3 + 3]:
                out.append((x, y))
    return out


def diff_frame(a, where):
    """The first frame dimmed to a quarter, with every differing pixel in full red."""
    width, height, pixels = a
    out = bytearray(c // 4 for c in pixels)
    for x, y in where:
        i = (y * width + x) * 3
        out[i:i + 3] = b"\xff\x00\x00"
    return width, height, bytes(out)


def bounding_box(where):
    xs = [x for x, _ in where]
    ys = [y for _, y in where]
    return min(xs), min(ys), max(xs), max(ys)


def pixel(frame, x, y):
    width, _, pixels = frame
    i = (y * width + x) * 3
    return "#%02x%02x%02x" % tuple(pixels[i:i + 3])
