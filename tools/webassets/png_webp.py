#!/usr/bin/env python3
"""A picture as the web page sends it: the PNG file recompressed by zopflipng (the same pixels, fewer
bytes) or, where it is smaller still, the same pixels as lossless WebP, written under the PNG's own
name. The page decodes a WebP one before the game starts and writes it back as an 8-bit RGB PNG file
of those pixels (src/platform/web/shell.html, pngFromWebp), so the game loads a PNG file as on the
desktop. Only 8-bit RGB pictures without interlacing, the kind the page writes back, go to WebP; any
other stays a PNG file.

Usage: png_webp.py ZOPFLIPNG CWEBP IN.png OUT.png
"""
import os
import struct
import subprocess
import sys
import tempfile

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Lossless at the encoder's greatest effort; -exact keeps every pixel's colour as it is; no metadata,
# which the game never reads.
CWEBP_OPTIONS = ["-quiet", "-lossless", "-z", "9", "-exact", "-metadata", "none"]


def plain_rgb(png):
    """Whether the PNG file is 8-bit RGB (colour type 2) without interlacing."""
    if png[:8] != PNG_SIGNATURE or png[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    _, _, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", png[16:29])
    return depth == 8 and colour == 2 and interlace == 0


def lossless_webp(data):
    """Whether the bytes are a WebP file of one lossless (VP8L) image."""
    return len(data) >= 20 and data[0:4] == b"RIFF" and data[8:16] == b"WEBPVP8L"


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[-1])
    zopflipng, cwebp, source, target = sys.argv[1:]
    with open(source, "rb") as f:
        original = f.read()
    try:
        to_webp = plain_rgb(original)
    except ValueError as e:
        sys.exit("png_webp.py: %s: %s" % (source, e))
    with tempfile.TemporaryDirectory() as work:
        png, webp = os.path.join(work, "picture.png"), os.path.join(work, "picture.webp")
        # -y: overwrite; zopflipng keeps the original's bytes where it cannot do better.
        subprocess.run([zopflipng, "-y", source, png], check=True, stdout=subprocess.DEVNULL)
        with open(png, "rb") as f:
            best = f.read()
        if to_webp:
            subprocess.run([cwebp, *CWEBP_OPTIONS, source, "-o", webp], check=True)
            with open(webp, "rb") as f:
                packed = f.read()
            if not lossless_webp(packed):
                sys.exit("png_webp.py: %s gave no lossless WebP file for %s" % (cwebp, source))
            if len(packed) < len(best):
                best = packed
    partial = target + ".partial"
    with open(partial, "wb") as f:
        f.write(best)
    os.replace(partial, target)


if __name__ == "__main__":
    main()
