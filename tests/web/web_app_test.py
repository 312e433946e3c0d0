#!/usr/bin/python3
"""The web page as an app, in headless Chromium: installable (the browser's own check finds no error),
playing from its cache with the network cut (and a new build's cache replacing the old one whole),
paused while hidden and continuing exactly where it was, and played by finger on an emulated phone.

Usage: web_app_test.py --web BUILD_WEB --runner TIDEWAR_SCRIPT --places SCREEN_PLACES_H

Each check is a function of its own, on a browser of its own (a fresh profile: no worker, no cache).
"""
import argparse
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
from web_page_test import CELL_HIT, CELL_SUNK, IN_HARBOUR, LAGS, SHIPS, player_may_fire, taken_events  # noqa: E402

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
    open(worker, "w").write(text.replace('"%s"' % new_build, '"0123456789abcdef"'))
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


def check_phone(driver, web, work):
    w, h, ratio = PHONE
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": ratio,
                                                                   "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    server = PageServer(web)
    try:
        page = open_page(driver, server, "seed=7&test=1&fast=1", page_class=FingerPage)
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
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU", 60)
        page.tap(*LAYOUT.menu_items[0])
        page.wait_until("the placement screen", lambda s: s["state"] == "GS_PLACEMENT" and s["countdown"] == 0, 10)
        # The carrier dragged by finger, then the others out of the harbour.
        carrier = page.state()["ships"][0]
        page.press(*LAYOUT.board_cell(carrier["col"], carrier["row"]))
        page.wait_frames(EVENT_TAKEN_FRAMES)
        for col in (carrier["col"] + 1, carrier["col"] + 2):
            page.move(*LAYOUT.board_cell(col, carrier["row"]))
            page.wait_frames(EVENT_TAKEN_FRAMES)
        page.release(*LAYOUT.board_cell(carrier["col"] + 2, carrier["row"]))
        page.wait_until("the carrier dragged two columns by finger",
                        lambda s: s["countdown"] == 0 and s["ships"][0]["col"] == carrier["col"] + 2, 10)
        state = fleet_out_to_battle(page)
        fire_until_hit(page, [k for k, v in enumerate(state["opponent"]["cells"]) if v >= 0][0])
        # Turned sideways: the game centred at the largest whole scale that fits.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {"width": h, "height": w,
                                                                       "deviceScaleFactor": ratio, "mobile": True})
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


def main():
    global LAYOUT, RUNNER
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--places", required=True)
    parser.add_argument("--only", help="run only the check of this name")
    args = parser.parse_args()
    web = os.path.abspath(args.web)
    LAYOUT = Layout(os.path.join(os.path.dirname(os.path.abspath(args.runner)), "data", "Tidewar.ini"), args.places)
    work = tempfile.mkdtemp(prefix="tidewar-web-app-")
    RUNNER = Runner(os.path.abspath(args.runner), work)
    checks = [("installable", check_installable), ("offline from the cache", check_offline),
              ("hidden means paused", check_hidden), ("hidden behind another tab", check_hidden_tab),
              ("a phone, by finger", check_phone)]
    if args.only and args.only not in dict(checks):
        parser.error("no check named %r" % args.only)
    try:
        return run_checks(checks, args.only, lambda driver, check: check(driver, web, work),
                          lambda check: start_browser(throttle_hidden=check is check_hidden_tab))
    finally:
        shutil.rmtree(work, ignore_errors=True)


LAYOUT = RUNNER = None

if __name__ == "__main__":
    sys.exit(main())
