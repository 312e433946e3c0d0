#!/usr/bin/python3
"""The web page as an app, in headless Chromium: installable (the browser's own check finds no error),
playing from its cache with the network cut (and a new build's cache replacing the old one whole),
paused while hidden and continuing exactly where it was, and played by finger on an emulated phone.

Usage: web_app_test.py --web BUILD_WEB --runner TIDEWAR_SCRIPT --places SCREEN_PLACES_H

Each check is a function of its own, on a browser of its own (a fresh profile: no worker, no cache).
"""
import argparse
import base64
import functools
import hashlib
import http.server
import json
import os
import re
import shutil
import struct
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixels  # noqa: E402
from page_session import (EVENT_TAKEN_FRAMES, Page, PageError, PageServer, _QuietHandler, run_checks,  # noqa: E402
                          start_browser)
from runner_replay import Layout, Runner  # noqa: E402
from web_page_test import (CELL_HIT, CELL_SUNK, IN_HARBOUR, KEPT, LAGS, SHIPS, Check, play_game,  # noqa: E402
                           player_may_fire, taken_events)

CELL_MISS = -2000

PHONE = (390, 844, 3)   # CSS pixels and device pixels to one


class SamePortServer(PageServer):
    """A server on the port of one before it: the same origin, so the same worker and caches."""

    def __init__(self, folder, port):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.port = port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()


def open_page(driver, server, query, timeout=60, page_class=Page, path="index.html"):
    """The page at path?query, once its Module runs."""
    page = page_class(driver, server.url(path + "?" + query))
    deadline = time.monotonic() + timeout
    while not page.hooks_ready():
        if time.monotonic() > deadline:
            raise PageError("the page's Module did not come up within %d s" % timeout)
        time.sleep(0.05)
    return page


def page_files(web):
    """The files the build's service worker keeps, with their digests, and its build's name."""
    text = open(os.path.join(web, "service-worker.js")).read()
    build = re.search(r'const BUILD = "([0-9a-f]+)";', text).group(1)
    files = json.loads(re.search(r"const FILES = (\{.*?\});", text, re.S).group(1))
    return build, files


def served_copy(web, work, name):
    folder = os.path.join(work, name)
    _, files = page_files(web)
    for f in list(files) + ["service-worker.js"]:
        os.makedirs(os.path.dirname(os.path.join(folder, f)), exist_ok=True)
        shutil.copy(os.path.join(web, f), os.path.join(folder, f))
    return folder


_CACHES_JS = """
const done = arguments[arguments.length - 1];
(async () => {
  const out = {};
  for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).length;
  return {caches: out, controlled: !!navigator.serviceWorker.controller,
          registered: (await navigator.serviceWorker.getRegistrations()).length};
})().then(done, e => done({error: String(e)}));
"""


def wait_for_cache(driver, build, count, timeout=60):
    deadline = time.monotonic() + timeout
    while True:
        got = driver.execute_async_script(_CACHES_JS)
        if got.get("error"):
            raise PageError("reading the caches failed: %s" % got["error"])
        if got["caches"].get("tidewar-build-" + build) == count:
            return got
        if time.monotonic() > deadline:
            raise PageError("no complete cache tidewar-build-%s (%d files) after %d s: %s" % (build, count, timeout, got))
        time.sleep(0.2)


# --- installable

def check_installable(driver, web, work):
    server = PageServer(web)
    try:
        page = open_page(driver, server, "test=1")
        build, files = page_files(web)
        wait_for_cache(driver, build, len(files))
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
        if errors:
            raise PageError("the browser would not install the page: %s" % errors)
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        if manifest.get("errors"):
            raise PageError("the manifest has errors: %s" % manifest["errors"])
        data = json.loads(manifest["data"])
        for key, wanted in (("display", "standalone"), ("orientation", "portrait"), ("name", "Tidewar"),
                            ("short_name", "Tidewar")):
            if data.get(key) != wanted:
                raise PageError("the manifest's %s is %r, not %r" % (key, data.get(key), wanted))
        theme = driver.execute_script("return document.querySelector('meta[name=theme-color]').content;")
        if theme != data["theme_color"]:
            raise PageError("the page's theme colour %s is not the manifest's %s" % (theme, data["theme_color"]))
        purposes = set()
        for icon in data["icons"]:
            with open(os.path.join(web, icon["src"]), "rb") as f:
                head = f.read(24)
            w, h = struct.unpack(">II", head[16:24])
            if head[:8] != b"\x89PNG\r\n\x1a\n" or "%dx%d" % (w, h) != icon["sizes"]:
                raise PageError("icon %s is %dx%d, the manifest says %s" % (icon["src"], w, h, icon["sizes"]))
            purposes.add((icon["sizes"], icon["purpose"]))
        for wanted in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
            if wanted not in purposes:
                raise PageError("no %s icon for %s in the manifest" % wanted)
    finally:
        server.close()


# --- offline, and a new build

def check_offline(driver, web, work):
    folder = served_copy(web, work, "offline")
    build, files = page_files(folder)
    server = PageServer(folder)
    try:
        open_page(driver, server, "test=1")
        wait_for_cache(driver, build, len(files))
        # The worker keeps what the page has just loaded: a first visit sends each file once (but the
        # page itself, whose address the worker's differs from).
        sent = [path for path, status in server.answered() if status == 200 and path != "/index.html"]
        twice = sorted({p for p in sent if sent.count(p) > 1})
        if twice:
            raise PageError("the first visit sent %s twice: %s" % (", ".join(twice), server.answered()))
        # A request that is not one of the page's files is left to the network: not answered, not kept.
        got = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch('not-the-page.txt').then(r => done(r.status), e => done(String(e)));""")
        if got != 404:
            raise PageError("a request for another file of the site got %r, not the server's 404" % got)
    finally:
        server.close()
    # The network cut: the server gone, and the browser offline.
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                                 "downloadThroughput": -1, "uploadThroughput": -1})
    page = open_page(driver, server, "seed=3&test=1&fast=1")
    page.wait_until("the main menu, offline", lambda s: s["state"] == "GS_MAIN_MENU", 60)
    layout = LAYOUT
    page.tap(*layout.menu_items[0])
    page.wait_until("the placement screen, offline", lambda s: s["state"] == "GS_PLACEMENT", 10)
    state = wait_for_cache(driver, build, len(files))
    if not state["controlled"]:
        raise PageError("the offline page is not the service worker's")
    # The app's start address is the folder itself.
    open_page(driver, server, "test=1", path="")
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                                 "downloadThroughput": -1, "uploadThroughput": -1})

    # A new build on the server: its page differs, and so its worker and cache. Once the page that
    # found it has all its files, the new cache takes over whole and the old one is gone.
    index = os.path.join(folder, "index.html")
    with open(index, "a") as f:
        f.write("<!-- a new build -->\n")
    digest = hashlib.sha256(open(index, "rb").read()).hexdigest()
    worker = os.path.join(folder, "service-worker.js")
    text = open(worker).read()
    new_build = hashlib.sha256(digest.encode()).hexdigest()[:16]
    text = text.replace(files["index.html"], digest).replace('"%s"' % build, '"%s"' % new_build)
    open(worker, "w").write(text)
    server = SamePortServer(folder, server.port)
    try:
        open_page(driver, server, "test=1")
        got = wait_for_cache(driver, new_build, len(files))
        deadline = time.monotonic() + 30
        while list(got["caches"]) != ["tidewar-build-" + new_build]:
            if time.monotonic() > deadline:
                raise PageError("the old build's cache stayed beside the new one: %s" % got["caches"])
            time.sleep(0.2)
            got = driver.execute_async_script(_CACHES_JS)
    finally:
        server.close()
    open_page(driver, server, "test=1")
    source = driver.execute_script("return new XMLSerializer().serializeToString(document);")
    if "a new build" not in source:
        raise PageError("offline after the new build, the page is still the old one")

    # A server caught half-way through an update: a worker of another build, whose script on the
    # server is not the one it names. It is not taken, and the build in the cache stays whole.
    with open(os.path.join(folder, "tidewar.js"), "a") as f:
        f.write("\n// half-way\n")
    # Its files have a version of their own, as another build's would, so that the worker cannot take
    # them from what the browser keeps of this one.
    version = re.search(r'const VERSION = "([0-9a-f]+)"', text).group(1)
    open(worker, "w").write(text.replace('"%s"' % new_build, '"0123456789abcdef"')
                            .replace('"%s"' % version, '"fedcba9876543210"'))
    server = SamePortServer(folder, server.port)
    try:
        open_page(driver, server, "test=1")
        outcome = driver.execute_async_script(_UPDATE_JS)
        if outcome != "redundant":
            raise PageError("a worker whose files are of two builds ended %r, not refused" % outcome)
        got = driver.execute_async_script(_CACHES_JS)
        if got["caches"] != {"tidewar-build-" + new_build: len(files)}:
            raise PageError("after a refused build the caches are %s" % got["caches"])
    finally:
        server.close()


# The worker on the server installed, to its end: "redundant" when it is refused.
_UPDATE_JS = """
const done = arguments[arguments.length - 1];
(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  if (!reg.installing) await reg.update();
  const w = reg.installing;
  if (!w) return 'no new worker';
  if (w.state === 'redundant' || w.state === 'installed' || w.state === 'activated') return w.state;
  return await new Promise(resolve => w.addEventListener('statechange', () => {
    if (w.state === 'redundant' || w.state === 'installed' || w.state === 'activated') resolve(w.state);
  }));
})().then(done, e => done('update failed: ' + e));
"""


def fleet_out_to_battle(page):
    """From the placement screen: the four ships in the harbour tapped out, then into the battle."""
    for name in ("battleship", "frigate", "submarine", "minesweeper"):
        i = SHIPS.index(name)
        page.tap(*LAYOUT.harbour(name))
        page.wait_until("the %s out of the harbour" % name,
                        lambda s: s["ships"][i]["col"] != IN_HARBOUR and s["countdown"] == 0, 10)
    # The menu button slides out and the next button in at the same place.
    page.wait_frames(60, timeout=10)
    page.tap(*LAYOUT.next_button())
    return page.wait_until("the battle", lambda s: s["state"] == "GS_BATTLE", 10)


def fire_until_hit(page, k, taps=20):
    """Taps the computer's cell k on the radar until the shot lands (a tap in a pause of the battle
    is not taken)."""
    for _ in range(taps):
        page.wait_until("the player's turn", player_may_fire, 60)
        page.tap(*LAYOUT.radar_cell(k))
        s = page.wait_until("cell %d hit" % k, lambda s: s["opponent"]["cells"][k] in (CELL_HIT, CELL_SUNK)
                            or player_may_fire(s), 60)
        if s["opponent"]["cells"][k] in (CELL_HIT, CELL_SUNK):
            return
    raise PageError("%d taps on the radar at cell %d fired no shot" % (taps, k))


# --- hidden means paused

_HIDE_JS = """
window.tidewarHidden = arguments[0];
Object.defineProperty(document, 'hidden', {configurable: true, get: () => window.tidewarHidden});
Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                     get: () => window.tidewarHidden ? 'hidden' : 'visible'});
document.dispatchEvent(new Event('visibilitychange'));
"""

# A minute passes for the page at once: its clocks jump on.
_MINUTE_JS = """
if (!window.tidewarRealNow) {
  window.tidewarRealNow = performance.now.bind(performance);
  window.tidewarRealDate = Date.now;
  window.tidewarJump = 0;
  performance.now = () => window.tidewarRealNow() + window.tidewarJump;
  Date.now = () => window.tidewarRealDate() + window.tidewarJump;
}
window.tidewarJump += 60000;
"""

_SOUND_JS = """
const c = Module.SDL2 && Module.SDL2.audioContext;
return [c ? c.state : 'none', !!Module.tidewarSuspended];
"""


def wait_suspended(driver, timeout=10):
    deadline = time.monotonic() + timeout
    while not driver.execute_script("return !!Module.tidewarSuspended;"):
        if time.monotonic() > deadline:
            raise PageError("hidden for %d s, the game has not suspended its display" % timeout)
        time.sleep(0.01)


def check_hidden(driver, web, work):
    """Hidden in the middle of a sinking's announcement for a minute: no frame, no tick, no sound
    meanwhile, and on return the game goes on as the runner's, which was never hidden."""
    server = PageServer(web)
    try:
        page = open_page(driver, server, "seed=5&test=1")
        entry = RUNNER.menu_entry(5) + 12
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU" and s["frame"] >= entry, 60)
        page.record_events()
        page.tap(*LAYOUT.menu_items[0])
        page.wait_until("the placement screen", lambda s: s["state"] == "GS_PLACEMENT" and s["countdown"] == 0, 20)
        state = fleet_out_to_battle(page)
        # The computer's smallest ship, fired at until it sinks.
        cells = [k for k, v in enumerate(state["opponent"]["cells"]) if v == 2]
        for k in cells:
            fire_until_hit(page, k)
        sunk = page.wait_until("the minesweeper sunk", lambda s: s["opponent"]["cells"][cells[0]] == CELL_SUNK, 30)
        announced = sunk["text"]
        page.wait_frames(5)
        driver.execute_script(_HIDE_JS, True)
        wait_suspended(driver)   # the frame in its wait ends, the game suspends; then no frame
        before = page.state()
        if before["queueLength"] == 0:
            raise PageError("hidden too late: the sinking's announcement was over (%s)" % page.describe())
        driver.execute_script(_MINUTE_JS)
        time.sleep(1.5)
        during = page.state()
        sound, suspended = driver.execute_script(_SOUND_JS)
        if during["frame"] != before["frame"] or during["tick"] != before["tick"]:
            raise PageError("hidden, the game went on: frame %d tick %d, then frame %d tick %d" % (
                before["frame"], before["tick"], during["frame"], during["tick"]))
        if not suspended or sound == "running":
            raise PageError("hidden, the game is not suspended (%s) or its sound plays on (%s)" % (suspended, sound))
        driver.execute_script(_HIDE_JS, False)
        page.wait_frames(3)
        resumed = page.state()
        if resumed["tick"] - before["tick"] > 5000:
            raise PageError("the clock ran on while hidden: %d ms" % (resumed["tick"] - before["tick"]))
        page.wait_frames(45)
        frame, state = page.snapshot()
        events = page.recorded_events()
        best = None
        for lag in LAGS:
            expected, expected_state = RUNNER.frame_at(5, state["frame"], taken_events(events, lag))
            diff = len(pixels.differing_pixels(frame, expected))
            if best is None or diff < best[0]:
                best = (diff, lag, expected_state)
        diff, lag, expected_state = best
        if diff:
            raise PageError("%d pixels of frame %d after the return differ from the runner's" % (diff, state["frame"]))
        for key in ("state", "tick", "text", "queueLength", "opponent", "board", "ships", "opponentTurn"):
            if state[key] != expected_state[key]:
                raise PageError("after the return the page's %s is %r, the runner's %r" % (
                    key, state[key], expected_state[key]))
        print("[web] hidden at frame %d during %r for a minute; frame %d after the return is the runner's" % (
            before["frame"], announced, state["frame"]))

        # A player's page, whose clock is the real one: the minute away is not in it.
        page = open_page(driver, server, "test=1")
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU", 60)
        driver.execute_script(_HIDE_JS, True)
        wait_suspended(driver)
        before = page.state()
        driver.execute_script(_MINUTE_JS)
        time.sleep(0.5)
        driver.execute_script(_HIDE_JS, False)
        after = page.wait_frames(3)
        away = (after["tick"] - before["tick"]) & 0xffffffff
        if away > 5000:
            raise PageError("the real clock ran on while the page was hidden: %d ms went by in 3 frames" % away)
    finally:
        server.close()


# --- hidden for real: another tab in front

# Every frame presented and every change of the page's visibility, with the page's time.
_FRAME_LOG_JS = """
window.tidewarLog = [];
let presented = Module.tidewarFrames;
Object.defineProperty(Module, 'tidewarFrames', {configurable: true, get: () => presented,
  set: v => { presented = v; window.tidewarLog.push([performance.now(), document.hidden, 'frame']); }});
document.addEventListener('visibilitychange', () => window.tidewarLog.push([performance.now(), document.hidden, 'shown']));
"""


def check_hidden_tab(driver, web, work):
    """A player's page (the real clock) behind another tab for three seconds, in a browser that holds
    back a hidden page's timers: at most the frame that was waiting ends, and the time away is not in
    the game's clock."""
    server = PageServer(web)
    try:
        page = open_page(driver, server, "test=1")
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU", 60)
        driver.execute_script(_FRAME_LOG_JS)
        page.wait_frames(3)
        before, before_ms = page.state(), page.last_read_ms
        mine = driver.current_window_handle
        driver.switch_to.new_window("tab")
        time.sleep(3)
        driver.close()
        driver.switch_to.window(mine)
        page.wait_frames(3)
        after, after_ms = page.state(), page.last_read_ms
        log = driver.execute_script("return window.tidewarLog;")
        changes = [e for e in log if e[2] == "shown"]
        if [e[1] for e in changes] != [True, False]:
            raise PageError("the page was not hidden and shown again behind the other tab: %s" % changes)
        away = changes[1][0] - changes[0][0]
        hidden_frames = [e for e in log if e[2] == "frame" and e[1]]
        if len(hidden_frames) > 1:
            raise PageError("%d frames were presented while the page was hidden" % len(hidden_frames))
        ran_on = ((after["tick"] - before["tick"]) & 0xffffffff) - ((after_ms - before_ms) - away)
        if abs(ran_on) > 100:
            raise PageError("the game's clock ran %+.0f ms off the time the page was seen (%.0f ms away)" % (
                ran_on, away))
    finally:
        server.close()


# --- a phone

class FingerPage(Page):
    """The stylus by finger: touch events through the DevTools protocol, at CSS pixels."""

    def _at(self, x, y):
        box = self._script("const r = document.getElementById('canvas').getBoundingClientRect();"
                           "return [r.left, r.top, r.width];")
        k = box[2] / 240.0
        return box[0] + (x + 0.5) * k, box[1] + (y + 0.5) * k

    def _pointer(self, x, y, button):
        vx, vy = self._at(x, y)
        kind = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[button]
        points = [] if button == "up" else [{"x": vx, "y": vy, "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


_LAYOUT_JS = """
const c = document.getElementById('canvas').getBoundingClientRect();
const bar = document.getElementById('bar').getBoundingClientRect();
const controls = document.getElementById('controls').getBoundingClientRect();
const body = getComputedStyle(document.body), stage = getComputedStyle(document.getElementById('stage'));
return {left: c.left, top: c.top, width: c.width, height: c.height, ratio: devicePixelRatio,
        inner: [innerWidth, innerHeight], scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
        bar: [bar.top, bar.bottom], controls: [controls.top, controls.bottom],
        touch: [body.touchAction, stage.touchAction], select: stage.userSelect, overscroll: body.overscrollBehaviorY};
"""


def phone(driver, width, height):
    """The emulated phone, upright or sideways: its CSS pixels, DPR 3, a touch screen."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                   "deviceScaleFactor": PHONE[2], "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def check_upright(driver):
    """The game across the width at the largest whole number of device pixels a game pixel, the bar and
    the controls below it on the screen, nothing to scroll, nothing a finger can scroll, zoom or select."""
    w, h, ratio = PHONE
    box = driver.execute_script(_LAYOUT_JS)
    scale = box["width"] * ratio / 240
    best = min(w * ratio // 240, int((h - (box["bar"][1] - box["bar"][0])) * ratio) // 320)
    if abs(scale - best) > 1e-6 or abs(box["height"] * ratio - 320 * best) > 0.5:
        raise PageError("upright, the game is %gx%g CSS px: %g device pixels to a game pixel, not %d" % (
            box["width"], box["height"], scale, best))
    if box["scroll"][0] > w or box["scroll"][1] > h:
        raise PageError("the phone's page scrolls: %s in %s" % (box["scroll"], box["inner"]))
    if not (box["top"] + box["height"] <= box["bar"][0] + 0.5 and box["controls"][1] <= h):
        raise PageError("the bar and the controls are not below the game, on the screen: %s" % box)
    if box["touch"] != ["none", "none"] or box["select"] != "none" or box["overscroll"] != "none":
        raise PageError("the page lets a finger scroll, zoom, select or pull: %s" % box)
    return best


def check_crisp(driver, out, name, scale):
    """The phone's screen saved to `out` as NAME.png, and the game on it crisp: across, each game pixel
    is `scale` device pixels of one colour; down, each game row is `scale` device rows of one colour,
    give or take the one row by which the browser rounds the canvas's height (1280 device pixels are
    426.67 CSS pixels at 3 to one). A canvas smoothed or shown at a fraction of its pixels blends its
    edges into rows and columns of their own."""
    ratio = PHONE[2]
    shot = base64.b64decode(driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"])
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, name + ".png")
    with open(path, "wb") as f:
        f.write(shot)
    w, h, rgb = pixels.read_png(path)
    left, top = driver.execute_script("const r = document.getElementById('canvas').getBoundingClientRect();"
                                      "return [r.left, r.top];")
    x0, y0, span = round(left * ratio), round(top * ratio), 3 * 240 * scale
    if (w, h) != (PHONE[0] * ratio, PHONE[1] * ratio) or y0 + 320 * scale > h:
        raise PageError("%s: the screen is %dx%d device pixels with the game at %d, %d" % (name, w, h, x0, y0))
    rows = [rgb[3 * (y * w + x0):3 * (y * w + x0) + span] for y in range(y0, y0 + 320 * scale)]
    across = sum(1 for row in rows for at in range(0, span, 3 * scale)
                 if row[at:at + 3 * scale] != row[at:at + 3] * scale)
    runs, length = [], 1
    for y in range(1, len(rows)):
        if rows[y] == rows[y - 1]:
            length += 1
        else:
            runs.append((y - length, length))
            length = 1
    short = [(y, n) for y, n in runs if n < scale - 1]
    if across or short:
        raise PageError("%s: the game is not crisp on the screen (%s): in %d places a game pixel's %d device pixels "
                        "across are not one colour, %d runs of device rows are shorter than a game row (first at "
                        "device row %s)" % (name, path, across, scale, len(short), short[0][0] + y0 if short else "-"))
    if len(runs) < 20:
        raise PageError("%s: the game shows %d bands of colour on the screen: no picture to see crisp" % (
            name, len(runs)))


def game_by_finger(page):
    """From the main menu: PLAY, the carrier dragged two columns, the battleship tapped out of the
    harbour, then the rest of the fleet and every shot at the computer's ships (read from the state)
    until the congratulations, all by finger."""
    page.tap(*LAYOUT.menu_items[0])
    page.wait_until("the placement screen", lambda s: s["state"] == "GS_PLACEMENT" and s["countdown"] == 0, 10)
    carrier = page.state()["ships"][0]
    page.press(*LAYOUT.board_cell(carrier["col"], carrier["row"]))
    page.wait_frames(EVENT_TAKEN_FRAMES)
    for col in (carrier["col"] + 1, carrier["col"] + 2):
        page.move(*LAYOUT.board_cell(col, carrier["row"]))
        page.wait_frames(EVENT_TAKEN_FRAMES)
    page.release(*LAYOUT.board_cell(carrier["col"] + 2, carrier["row"]))
    page.wait_until("the carrier dragged two columns by finger",
                    lambda s: s["countdown"] == 0 and s["ships"][0]["col"] == carrier["col"] + 2, 10)
    i = SHIPS.index("battleship")
    page.tap(*LAYOUT.harbour("battleship"))
    page.wait_until("the battleship out of the harbour",
                    lambda s: s["ships"][i]["col"] != IN_HARBOUR and s["countdown"] == 0, 10)
    check = Check(None)
    play_game(check, page, LAYOUT)
    if check.failures:
        raise PageError(check.failures[0])


def record_text(page):
    return page._script("try { return Module.FS.readFile(arguments[0], {encoding: 'utf8'}); }"
                        " catch (e) { return 'unreadable: ' + e; }", KEPT + "record.txt")


def check_phone(driver, web, work, out):
    """A whole game by finger on the phone upright, back to the menu by a tap; installable as it is;
    then turned sideways."""
    w, h, ratio = PHONE
    phone(driver, w, h)
    server = PageServer(web)
    try:
        page = open_page(driver, server, "seed=7&test=1&fast=1", page_class=FingerPage)
        scale = check_upright(driver)
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU", 60)
        game_by_finger(page)
        check_crisp(driver, out, "phone-end-screen", scale)
        page.tap(120, 160)
        page.wait_until("the main menu after the end screen", lambda s: s["state"] == "GS_MAIN_MENU", 10)
        build, files = page_files(web)
        wait_for_cache(driver, build, len(files))
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
        if errors:
            raise PageError("on the phone the browser would not install the page: %s" % errors)
        # Turned sideways: the game centred at the largest whole scale that fits.
        phone(driver, h, w)
        deadline = time.monotonic() + 10
        while True:
            box = driver.execute_script(_LAYOUT_JS)
            scale = box["width"] * ratio / 240
            best = min(h * ratio // 240, int((w - (box["bar"][1] - box["bar"][0])) * ratio) // 320)
            centre = box["left"] + box["width"] / 2
            good = abs(scale - best) < 1e-6 and abs(centre - h / 2) <= 1 and box["scroll"][1] <= w
            if good or time.monotonic() > deadline:
                break
            time.sleep(0.05)   # the page lays itself out again on its resize event
        if not good:
            raise PageError("sideways, the game is %gx%g CSS px at x %g (%g device pixels a game pixel, best %d), "
                            "the page %s" % (box["width"], box["height"], box["left"], scale, best, box["scroll"]))
    finally:
        server.close()
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def check_phone_reloaded(driver, web, work, out):
    """On the phone, a game won by finger, then a second one reloaded in the middle of its battle, a
    player's reload (the page left without warning, the battle kept as it goes): RESUME is lit and
    leads back to the same battle, every shot on the radar and on the player's board as it was, and the
    record holds the won game as before."""
    w, h, ratio = PHONE
    phone(driver, w, h)
    server = PageServer(web)
    query = "seed=11&test=1&fast=1"
    try:
        page = open_page(driver, server, query, page_class=FingerPage)
        scale = check_upright(driver)
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU", 60)
        game_by_finger(page)
        page.tap(120, 160)
        page.wait_until("the main menu after the end screen", lambda s: s["state"] == "GS_MAIN_MENU", 10)
        record = record_text(page)
        if "\nstandard.won=1\n" not in record:
            raise PageError("after a won game the record holds no won game: %r" % record[:200])
        # The second game: two of the computer's ship cells hit and a miss, and the computer's replies.
        page.tap(*LAYOUT.menu_items[0])
        page.wait_until("a new game's placement", lambda s: s["state"] == "GS_PLACEMENT" and s["countdown"] == 0, 10)
        state = fleet_out_to_battle(page)
        cells = state["opponent"]["cells"]
        ships = [k for k, v in enumerate(cells) if v >= 0]
        for k in ships[:2]:
            fire_until_hit(page, k)
        water = [k for k, v in enumerate(cells) if v < 0 and k + 1 not in ships and k - 1 not in ships][0]
        for _ in range(20):
            page.wait_until("the player's turn", player_may_fire, 60)
            page.tap(*LAYOUT.radar_cell(water))
            if page.wait_until("a miss at cell %d" % water,
                               lambda s: s["opponent"]["cells"][water] == CELL_MISS or player_may_fire(s),
                               60)["opponent"]["cells"][water] == CELL_MISS:
                break
        before = page.wait_until("the player's turn after the computer's reply", player_may_fire, 60)
        if before["state"] != "GS_BATTLE" or before["opponent"]["cells"][water] != CELL_MISS:
            raise PageError("the shot at the water of cell %d was never taken: %s" % (water, page.describe()))
        check_crisp(driver, out, "phone-battle", scale)
        # Reloaded as it is: the page itself keeps the battle on its way out.
        page = open_page(driver, server, query, page_class=FingerPage)
        after = page.wait_until("the page started again", lambda s: s["state"] == "GS_MAIN_MENU", 30)
        if after["resumeState"] != "GS_BATTLE":
            raise PageError("after a reload in the middle of a battle RESUME leads to %s, not to the battle" %
                            after["resumeState"])
        kept = record_text(page)
        if kept != record:
            raise PageError("after the reload the record is %r, not %r" % (kept[:200], record[:200]))
        page.tap(*LAYOUT.menu_items[1])
        resumed = page.wait_until("the battle after RESUME", lambda s: s["state"] == "GS_BATTLE" and s["countdown"] == 0
                                  and s["queueLength"] == 0, 10)
        for key, what in (("opponent", "the radar"), ("board", "the player's board")):
            differ = [(k, a, b) for k, (a, b) in enumerate(zip(resumed[key]["cells"], before[key]["cells"])) if a != b]
            if differ or resumed[key]["size"] != before[key]["size"]:
                raise PageError("RESUME after the reload shows %s otherwise than it was: (cell, now, before) %s" % (
                    what, differ[:8]))
        if resumed["ships"] != before["ships"]:
            raise PageError("RESUME after the reload shows the fleet as %s, not as it was: %s" % (
                resumed["ships"], before["ships"]))
        # And the battle goes on from there: a shot more lands.
        fire_until_hit(page, ships[2])
    finally:
        server.close()
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def main():
    global LAYOUT, RUNNER
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--places", required=True)
    parser.add_argument("--only", help="run only the check of this name")
    parser.add_argument("--out", help="where the phone's screens are saved (default: a folder that is removed)")
    args = parser.parse_args()
    web = os.path.abspath(args.web)
    LAYOUT = Layout(os.path.join(os.path.dirname(os.path.abspath(args.runner)), "data", "Tidewar.ini"), args.places)
    work = tempfile.mkdtemp(prefix="tidewar-web-app-")
    RUNNER = Runner(os.path.abspath(args.runner), work)
    out = os.path.abspath(args.out) if args.out else os.path.join(work, "screens")
    checks = [("installable", check_installable), ("offline from the cache", check_offline),
              ("hidden means paused", check_hidden), ("hidden behind another tab", check_hidden_tab),
              ("a phone, by finger", check_phone), ("a phone, reloaded mid-battle", check_phone_reloaded)]
    if args.only and args.only not in dict(checks):
        parser.error("no check named %r" % args.only)
    try:
        def run(driver, check):
            if check in (check_phone, check_phone_reloaded):
                check(driver, web, work, out)
            else:
                check(driver, web, work)
        return run_checks(checks, args.only, run, lambda check: start_browser(throttle_hidden=check is check_hidden_tab))
    finally:
        shutil.rmtree(work, ignore_errors=True)


LAYOUT = RUNNER = None

if __name__ == "__main__":
    sys.exit(main())
