"""The pictures as the page loads them: those sent as lossless WebP are decoded by the browser before the
game starts and written back into PNG files in the page's file system (shell.html, pngFromWebp). Each
one read back from there must be a PNG file that a careful reader takes (its signature, every chunk's
CRC, its zlib stream's checksum) with the very pixels of the desktop's picture; every picture sent as
a PNG file must be there as it was sent. The page's copy of the files is checked by
web_assets_test.cpp; the sounds by page_sounds_test.py.

And a browser that decodes no WebP is not left on "Loading..." for ever: the game cannot load its
pictures, and the page says that it could not start.
"""
import argparse
import json
import os
import struct
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PageError, PageServer, page_files, start_browser  # noqa: E402
from pixels import read_png  # noqa: E402

# A browser without WebP: every WebP picture refused, as such a browser refuses them, on the page and in
# its workers (each worker's script run after this).
_REFUSE_WEBP = """
const decode = self.createImageBitmap;
self.createImageBitmap = function (what) {
  if (what instanceof Blob && what.type === 'image/webp')
    return Promise.reject(new DOMException('The source image could not be decoded.', 'InvalidStateError'));
  return decode.apply(this, arguments);
};
"""
_NO_WEBP_JS = _REFUSE_WEBP + """
const PageWorker = window.Worker;
window.Worker = function (url, options) {
  const script = %s + 'importScripts(' + JSON.stringify(url) + ');';
  return new PageWorker(URL.createObjectURL(new Blob([script], {type: 'text/javascript'})), options);
};
""" % json.dumps(_REFUSE_WEBP)
# A browser without OffscreenCanvas: the pictures are written on the page itself.
_NO_OFFSCREEN_JS = "delete window.OffscreenCanvas;"
# The workers the page starts, counted.
_COUNT_WORKERS_JS = """
window.tidewarWorkers = 0;
const CountedWorker = window.Worker;
window.Worker = function (url, options) { window.tidewarWorkers++; return new CountedWorker(url, options); };
"""
_ENDED_JS = """
const e = document.getElementById('ended');
return e && getComputedStyle(e).display !== 'none' ? e.textContent : null;
"""


def lossless_webp(data):
    return len(data) >= 20 and data[0:4] == b"RIFF" and data[8:16] == b"WEBPVP8L"


def png_problems(data):
    """What a careful PNG reader would refuse in the file: its signature, a chunk's CRC, the order of
    IHDR, IDAT and IEND, the zlib stream's checksum."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return ["no PNG signature"]
    pos, kinds, idat = 8, [], b""
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            return ["the %s chunk runs past the end of the file" % kind]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if crc != zlib.crc32(kind + body):
            return ["the %s chunk's CRC is wrong" % kind.decode(errors="replace")]
        kinds.append(kind)
        if kind == b"IDAT":
            idat += body
        pos += 12 + length
    if pos != len(data) or not kinds or kinds[0] != b"IHDR" or kinds[-1] != b"IEND" or b"IDAT" not in kinds:
        return ["its chunks are %s, %d bytes left over" % (kinds, len(data) - pos)]
    try:
        zlib.decompress(idat)   # checks the stream's Adler-32
    except zlib.error as e:
        return ["its image data: %s" % e]
    return []


def pixels_of(data):
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(data)
        f.flush()
        return read_png(f.name)


def compare(name, desktop, sent, loaded):
    """What is wrong with the picture the page loaded, against the desktop's and what was sent."""
    if not lossless_webp(sent):
        return [] if loaded == sent else ["sent as a PNG file, but the page holds other bytes"]
    problems = png_problems(loaded)
    if problems:
        return problems
    want, got = read_png(desktop), pixels_of(loaded)
    if got[:2] != want[:2]:
        return ["%d x %d pixels, the desktop's %d x %d" % (got[0], got[1], want[0], want[1])]
    if got[2] != want[2]:
        stride = want[0] * 3
        first = next(i for i in range(len(want[2])) if want[2][i] != got[2][i])
        return ["other pixels, the first at (%d, %d)" % (first % stride // 3, first // stride)]
    return []


def with_script(driver, source, run):
    """run() on pages that run source before their own scripts."""
    added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
    try:
        return run()
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


def loaded_pictures(driver, server, source):
    """The page's pictures once the game has started, and how many workers wrote them."""
    def run():
        driver.get(server.url("index.html?test=1"))
        return page_files(driver, "/tidewar/data", ".png"), driver.execute_script("return window.tidewarWorkers;")
    return with_script(driver, _COUNT_WORKERS_JS + source, run)


def check_without_webp(driver, server, where, source):
    def run():
        driver.get(server.url("index.html?test=1"))
        deadline = time.monotonic() + 30
        text = None
        while time.monotonic() < deadline and not text:
            text = driver.execute_script(_ENDED_JS)
            time.sleep(0.05)
        return text
    text = with_script(driver, source, run)
    print("  without WebP, %s, the page said: %r" % (where, text))
    if not text or "could not start" not in text:
        return ["without WebP, %s, the page did not say that the game could not start (it said %r)" % (where, text)]
    return []


def check_pictures(where, files, native, sent_dir, wanted):
    failures = []
    if sorted(files) != wanted:
        failures.append("%s: the page holds %s, the desktop %s" % (where, sorted(files), wanted))
    webp = 0
    for name in wanted:
        if name not in files:
            continue
        with open(os.path.join(sent_dir, name), "rb") as f:
            sent = f.read()
        webp += lossless_webp(sent)
        for problem in compare(name, os.path.join(native, name), sent, files[name]):
            failures.append("%s, %s: %s" % (name, where, problem))
    if not webp:
        failures.append("no picture was sent as WebP: nothing went through the page's decoder")
    print("  %s: %d pictures, %d of them decoded from WebP" % (where, len(files), webp))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--web", required=True, help="the web build's folder (scripts/web.sh)")
    args = parser.parse_args()
    native, sent_dir = os.path.join(args.web, "native", "data"), os.path.join(args.web, "page", "assets", "data")
    wanted = sorted(n for n in os.listdir(native) if n.endswith(".png"))
    if not wanted:
        raise PageError("no PNG files in %s" % native)

    server = PageServer(args.web)
    driver = start_browser()
    failures = []
    try:
        driver.set_script_timeout(60)
        for where, source, workers_wanted in (("written by workers", "", True),
                                              ("written on the page (no OffscreenCanvas)", _NO_OFFSCREEN_JS, False)):
            files, workers = loaded_pictures(driver, server, source)
            if bool(workers) != workers_wanted:
                failures.append("%s: the page started %d workers" % (where, workers))
            failures += check_pictures(where, files, native, sent_dir, wanted)
        failures += check_without_webp(driver, server, "in workers", _NO_WEBP_JS)
        failures += check_without_webp(driver, server, "on the page", _NO_OFFSCREEN_JS + _NO_WEBP_JS)
    finally:
        driver.quit()
        server.close()

    for failure in failures:
        print("FAIL " + failure)
    if failures:
        sys.exit(1)
    print("all %d pictures loaded with the desktop's pixels, written by workers and on the page" % len(wanted))


if __name__ == "__main__":
    main()
