"""The page's start in headless Chromium: before its game has loaded, the page shows the game's first
frame (its poster) in the canvas's place, at the canvas's scale, pixel for pixel the frame the scripted
runner presents first, so that nothing changes when the game takes over; and the game's files are asked
for only after the page has painted that poster, so that they never hold up the page's first picture,
each at the build's version, so that a browser may keep them; a page opened hidden, which paints
nothing, starts its game at once.

Usage: page_start_test.py --web BUILD_WEB --runner TIDEWAR_SCRIPT

Each check is a function of its own, on a browser of its own.
"""
import argparse
import base64
import os
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixels  # noqa: E402
from page_session import HEIGHT, WIDTH, Page, PageError, PageServer, run_checks  # noqa: E402
from runner_replay import Runner  # noqa: E402

# The game's own files, the bulk of the page: none may be asked for before the poster is painted.
GAME_FILES = ("tidewar.js", "tidewar.wasm", "tidewar.data")

# Installed before the page's own scripts: the page's largest paints as the browser reports them.
_PAINTS_JS = """
window.tidewarTestPaints = [];
new PerformanceObserver(list => {
  for (const e of list.getEntries())
    window.tidewarTestPaints.push({url: e.url, at: e.startTime, size: e.size});
}).observe({type: 'largest-contentful-paint', buffered: true});
"""


def first_frame(runner):
    """The frame the runner presents first: the loading screen."""
    work, _ = runner.run("seed 1\nshot first.png\n")
    return pixels.read_png(os.path.join(work, "first.png"))


def scaled(frame, scale):
    """The frame with each pixel a scale x scale square."""
    w, h, rgb = frame
    rows = []
    for y in range(h):
        row = b"".join(rgb[3 * x:3 * x + 3] * scale for x in range(w * y, w * (y + 1)))
        rows += [row] * scale
    return w * scale, h * scale, b"".join(rows)


def check_poster(driver, web, runner):
    """With the game's script held back, the canvas's place shows the runner's first frame."""
    server = PageServer(web)
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*/tidewar.js*"]})
        page = Page(driver, server.url("index.html?test=1"))
        deadline = time.monotonic() + 20
        while not driver.execute_script(
                "return performance.getEntriesByType('resource').some(e => /\\/tidewar-poster\\.png(\\?|$)/.test(e.name)"
                " && e.responseEnd > 0) && document.readyState === 'complete';"):
            if time.monotonic() > deadline:
                raise PageError("the page did not load its poster within 20 s")
            time.sleep(0.05)
        time.sleep(0.5)   # painted
        left, top, scale = page.canvas_box()
        shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": left, "y": top, "width": WIDTH * scale, "height": HEIGHT * scale,
                                      "scale": 1}})
        path = os.path.join(tempfile.mkdtemp(prefix="tidewar-poster-"), "shown.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        shown = pixels.read_png(path)
        wanted = scaled(first_frame(runner), scale)
        if shown[:2] != wanted[:2]:
            raise PageError("the screenshot of the canvas's place is %dx%d, not %dx%d" % (shown[0], shown[1],
                                                                                        wanted[0], wanted[1]))
        differ = sum(shown[2][i:i + 3] != wanted[2][i:i + 3] for i in range(0, len(wanted[2]), 3))
        if differ:
            raise PageError("before the game, %d of the canvas's %d screen pixels differ from the runner's first "
                            "frame at scale %d (%s)" % (differ, len(wanted[2]) // 3, scale, path))
        shutil.rmtree(os.path.dirname(path), ignore_errors=True)
        if driver.execute_script("return typeof Module.calledRun") != "undefined":
            raise PageError("the game ran although its script was held back")
    finally:
        driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
        server.close()


def check_files_after_paint(driver, web, runner):
    """The poster is the page's largest paint, and it comes before any of the game's files is asked for;
    the game then starts and takes the poster away once it has presented its first frame."""
    server = PageServer(web)
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _PAINTS_JS})
        page = Page(driver, server.url("index.html?test=1"))
        deadline = time.monotonic() + 60
        while not page.hooks_ready() or page.frames() < 1:
            if time.monotonic() > deadline:
                raise PageError("the game presented no frame within 60 s")
            time.sleep(0.05)
        time.sleep(0.2)
        paints = driver.execute_script("return window.tidewarTestPaints;")
        asked = driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => [e.name.replace(/^.*\\//, ''), e.startTime]);")
        poster = [p for p in paints if p["url"].split("?")[0].endswith("/tidewar-poster.png")]
        if not poster:
            raise PageError("the poster was never the page's largest paint: %s" % paints)
        if paints[-1]["url"] != poster[-1]["url"]:
            raise PageError("something after the poster was painted larger: %s" % paints)
        # Each of the page's own files at its build's version, which a browser may keep for good.
        versions = {name: name.partition("?v=")[2] for name, _ in asked
                    if name.split("?")[0] in GAME_FILES + ("tidewar-poster.png", "app_install.js")}
        if len(versions) < len(GAME_FILES) + 2 or len(set(versions.values())) != 1 or \
                not re.fullmatch(r"[0-9a-f]{16}", list(versions.values())[0]):
            raise PageError("the page's files were not all asked for at one version of the build: %s" % versions)
        game = {name.split("?")[0]: at for name, at in asked if name.split("?")[0] in GAME_FILES}
        if set(game) != set(GAME_FILES):
            raise PageError("the game's files asked for were %s" % sorted(game))
        early = {name: at for name, at in game.items() if at < poster[-1]["at"]}
        if early:
            raise PageError("asked for before the poster was painted at %.1f ms: %s" % (
                poster[-1]["at"], ", ".join("%s at %.1f ms" % kv for kv in sorted(early.items()))))
        if driver.execute_script("return document.getElementById('canvas').classList.contains('poster');"):
            raise PageError("the poster is still behind the canvas after the game's first frame")
    finally:
        server.close()


# Installed before the page's own scripts: a page opened hidden (a background tab), as the browser says.
_HIDDEN_JS = """
Object.defineProperty(Document.prototype, 'hidden', {get: () => true, configurable: true});
Object.defineProperty(Document.prototype, 'visibilityState', {get: () => 'hidden', configurable: true});
"""


def check_hidden_start(driver, web, runner):
    """A page opened hidden paints nothing to wait for: it starts its game at once."""
    server = PageServer(web)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _HIDDEN_JS})
        page = Page(driver, server.url("index.html?test=1"))
        deadline = time.monotonic() + 60
        while not page.hooks_ready():
            if time.monotonic() > deadline:
                raise PageError("the game of a page opened hidden did not start within 60 s")
            time.sleep(0.05)
    finally:
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True, help="the web build's folder (index.html, tidewar.js, ...)")
    parser.add_argument("--runner", required=True, help="the scripted runner, tidewar-script")
    parser.add_argument("--only", help="run only the check of this name")
    args = parser.parse_args()
    web = os.path.abspath(args.web)
    work = tempfile.mkdtemp(prefix="tidewar-web-start-")
    runner = Runner(os.path.abspath(args.runner), work)
    checks = [
        ("the poster is the first frame", check_poster),
        ("the game's files after the first paint", check_files_after_paint),
        ("a hidden page starts at once", check_hidden_start),
    ]
    if args.only and args.only not in dict(checks):
        parser.error("no check named %r" % args.only)
    try:
        return run_checks(checks, args.only, lambda driver, check: check(driver, web, runner))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
