"""The web build served on 127.0.0.1 and opened in headless Chromium through chromedriver: the game's
state and canvas read through the page's test hooks, and the stylus worked with the mouse.

The page's hooks: Module.tidewarFrames (frames presented), Module.ccall('tidewar_state', ...) (the
scripted runner's state dump as JSON), ?seed=N, ?test=1 and ?fast=1 in its address, and a canvas
"canvas" of 240 x 320 shown at a whole-number scale, where a mouse event at CSS point p is the stylus at
p / scale.

The game's frameCounter runs 0 to 10000 and starts again; a fast page passes that within seconds. Every
state read here, and every mouse event recorded, carries "frame": the frames counted since start, the
counter unwrapped by the frames presented (which are more by only the few frames that start-up and the
menu present without counting them).
"""
import base64
import functools
import json
import http.server
import os
import shutil
import sys
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import JavascriptException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder

sys.dont_write_bytecode = True   # nothing compiled is left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_serve  # noqa: E402

WIDTH, HEIGHT = 240, 320
FRAME_COUNTER_VALUES = 10001   # frameCounter runs 0 to 10000
WINDOW = (800, 1000)   # the browser window, fixed so that the page picks the same scale every run
# A mouse event has been taken by the game once it has counted this many frames more: the page takes
# an event in the next frame or, when it came during a frame's wait, in the one after.
EVENT_TAKEN_FRAMES = 3


class PageError(AssertionError):
    pass


def unwrapped(counter, presented):
    """The frames counted since start, from frameCounter and the frames presented meanwhile."""
    return counter + FRAME_COUNTER_VALUES * round((presented - counter) / FRAME_COUNTER_VALUES)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Plain files as they are, without compression: for a test's own server (the page's copy in two builds)."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class _AnsweringHandler(web_serve.QuietHandler):
    """The server's own handler, keeping each answer's path (its query left out) and status in its
    server's `answered`."""

    def log_request(self, code="-", size="-"):
        self.server.answered.append((self.path.split("?", 1)[0], int(code)))


class PageServer:
    """The build's folder served on a free port of 127.0.0.1, from a thread of this process, as
    scripts/web.sh serve serves it: each file in the compressed form the browser accepts. `answered()`
    lists the answers given so far, (path, status) each."""

    def __init__(self, folder):
        self.httpd = web_serve.server(folder, 0, quiet=True)
        self.httpd.RequestHandlerClass = functools.partial(_AnsweringHandler, directory=folder)
        self.httpd.answered = []
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def answered(self):
        return list(getattr(self.httpd, "answered", []))

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def _chromium_binary():
    # The browser itself rather than Debian's launcher script, which only adds flags of its own.
    for path in ("/usr/lib/chromium/chromium", shutil.which("chromium") or ""):
        if path and os.access(path, os.X_OK):
            return path
    raise PageError("no chromium found: install scripts/packages-web-tests.txt")


def start_browser(throttle_hidden=False, autoplay=True):
    """Headless Chromium; a hidden page's timers are held back as a player's browser does only when
    `throttle_hidden` is set; the page's sound starts without a gesture unless `autoplay` is false."""
    options = webdriver.ChromeOptions()
    options.binary_location = _chromium_binary()
    flags = ["--headless=new", "--window-size=%d,%d" % WINDOW,
             "--force-device-scale-factor=1", "--disable-gpu", "--no-first-run", "--disable-extensions",
             "--disable-dev-shm-usage"]
    if autoplay:
        flags.append("--autoplay-policy=no-user-gesture-required")
    if not throttle_hidden:
        flags += ["--disable-background-timer-throttling", "--disable-renderer-backgrounding"]
    for flag in flags:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    try:
        return webdriver.Chrome(service=Service(executable_path=driver_path), options=options)
    except WebDriverException as e:
        raise PageError("chromedriver could not start headless Chromium: %s" % e.msg)


_FILES_JS = """
const [folder, ending, done] = arguments;
(function wait() {
  if (typeof Module === 'undefined' || !Module.calledRun) { setTimeout(wait, 20); return; }
  const out = {};
  for (const name of Module.FS.readdir(folder)) {
    if (!name.endsWith(ending)) continue;
    const bytes = Module.FS.readFile(folder + '/' + name);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    out[name] = btoa(text);
  }
  done(out);
})();
"""


def page_files(driver, folder, ending):
    """{name: bytes} of every file in the page's file system folder whose name ends in ending, read once
    the game has started (every packed file, then, is as the page's preload plugins left it)."""
    got = driver.execute_async_script(_FILES_JS, folder, ending)
    return {name: base64.b64decode(text) for name, text in got.items()}


def run_checks(checks, only, run, browser=lambda check: start_browser()):
    """Runs each (name, check) of `checks`, or only the one named `only`, on a browser of its own
    (browser(check)) as run(driver, check), and says of each whether it passed; returns the exit
    status, 1 when any failed."""
    failed = 0
    for name, check in checks:
        if only and only != name:
            continue
        driver = browser(check)
        try:
            run(driver, check)
            print("[web] ok: %s" % name, flush=True)
        except PageError as e:
            failed += 1
            print("[web] FAIL: %s: %s" % (name, e), flush=True)
        finally:
            driver.quit()
    return 1 if failed else 0


# One synchronous script: nothing of the page runs between reading the state and reading the pixels, so
# the pixels are those of the frame the state's frameCounter counts.
_SNAPSHOT_JS = """
const canvas = document.getElementById('canvas');
if (!canvas) return {error: 'the page has no element with id "canvas"'};
const state = Module.ccall('tidewar_state', 'string', [], []);
const w = canvas.width, h = canvas.height;
let ctx = canvas.getContext('2d');
if (!ctx) {
  // A WebGL canvas: copied into a 2D one (the page must keep its drawing buffer for this to work).
  const copy = document.createElement('canvas');
  copy.width = w; copy.height = h;
  ctx = copy.getContext('2d');
  ctx.drawImage(canvas, 0, 0);
}
const rgba = ctx.getImageData(0, 0, w, h).data;
const rgb = new Uint8Array(w * h * 3);
let translucent = 0;
for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
  rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
  if (rgba[i + 3] !== 255) translucent++;
}
let text = '';
for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
return {state: state, frames: Module.tidewarFrames, width: w, height: h, translucent: translucent,
        pixels: btoa(text)};
"""

# Every mouse event the canvas gets, with the game's frame count when it came: the runner is given
# the same events in the same frames.
_RECORDER_JS = """
if (!window.tidewarTestEvents) {
  window.tidewarTestEvents = [];
  const canvas = document.getElementById('canvas');
  for (const type of ['mousedown', 'mousemove', 'mouseup']) {
    canvas.addEventListener(type, e => {
      const r = canvas.getBoundingClientRect();
      const state = JSON.parse(Module.ccall('tidewar_state', 'string', [], []));
      window.tidewarTestEvents.push({type: type, x: (e.clientX - r.left) * canvas.width / r.width,
                                     y: (e.clientY - r.top) * canvas.height / r.height,
                                     buttons: e.buttons, frameCounter: state.frameCounter,
                                     presented: Module.tidewarFrames, state: state.state});
    }, true);
  }
}
"""


# Installed before the page's own scripts: the errors nothing caught, so that a page that has stopped
# fails the test at once with its reason instead of at the end of a wait.
_ERRORS_JS = """
if (!window.tidewarTestErrors) {
  window.tidewarTestErrors = [];
  window.addEventListener('error', e => window.tidewarTestErrors.push(
      String(e.message) + (e.filename ? ' (' + e.filename + ':' + e.lineno + ')' : '')));
  window.addEventListener('unhandledrejection', e => window.tidewarTestErrors.push('unhandled rejection: ' + e.reason));
}
"""

_STATE_JS = """
const errors = window.tidewarTestErrors || [];
if (typeof Module === 'undefined' || !Module.calledRun || typeof Module.ccall !== 'function')
  return [null, errors, 0, 0];
const text = Module.ccall('tidewar_state', 'string', [], []);
return [typeof text === 'string' ? text : 'not a string but ' + Object.prototype.toString.call(text), errors,
        Module.tidewarFrames || 0, performance.now()];
"""


class Page:
    def __init__(self, driver, url):
        self.driver = driver
        self.url = url
        self.last_state = None
        self.last_read_ms = 0   # the page's performance.now() at the last state read
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _ERRORS_JS})
        driver.get(url)

    # --- reading the page

    def _script(self, js, *args):
        try:
            return self.driver.execute_script(js, *args)
        except JavascriptException as e:
            raise PageError("the page's script failed: %s" % e.msg)

    def hooks_ready(self):
        ready, errors = self._script(
            "return [typeof Module !== 'undefined' && typeof Module.ccall === 'function' && "
            "typeof Module.tidewarFrames === 'number' && Module.calledRun === true, window.tidewarTestErrors || []];")
        if errors:
            raise PageError("the page stopped with an error while starting: %s" % "; ".join(errors[:3]))
        return ready

    def wait_started(self, timeout):
        """Until the page's hooks are ready; fails after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while not self.hooks_ready():
            if time.monotonic() > deadline:
                raise PageError("the page's hooks were not ready within %g s" % timeout)
            time.sleep(0.05)

    def state(self):
        text, errors, presented, self.last_read_ms = self._script(_STATE_JS)
        if errors:
            raise PageError("the page stopped with an error: %s" % "; ".join(errors[:3]))
        if text is None:
            raise PageError("the page's Module is not running (Module.calledRun, Module.ccall)")
        try:
            self.last_state = json.loads(text)
        except (TypeError, ValueError):
            raise PageError("tidewar_state did not return JSON: %r" % (text[:200] if text else text))
        self.last_state["frame"] = unwrapped(self.last_state["frameCounter"], presented)
        return self.last_state

    def frames(self):
        return self._script("return Module.tidewarFrames;")

    def describe(self):
        """What the page last showed, for a failure's message."""
        s = self.last_state
        if not s:
            return "no state read"
        try:
            frames = self.frames()
        except PageError:
            frames = "?"
        return "state %s, frame %s, countdown %s, queueLength %s, opponentTurn %s, tidewarFrames %s" % (
            s.get("state"), s.get("frame"), s.get("countdown"), s.get("queueLength"), s.get("opponentTurn"),
            frames)

    def snapshot(self):
        """(frame, state): the canvas's pixels and the state of the same moment."""
        got = self._script(_SNAPSHOT_JS)
        if got.get("error"):
            raise PageError(got["error"])
        if (got["width"], got["height"]) != (WIDTH, HEIGHT):
            raise PageError("the canvas's backing store is %dx%d, not %dx%d" % (got["width"], got["height"], WIDTH,
                                                                                HEIGHT))
        if got["translucent"]:
            raise PageError("%d of the canvas's pixels are not opaque: their colours are not the frame's"
                            % got["translucent"])
        self.last_state = json.loads(got["state"])
        self.last_state["frame"] = unwrapped(self.last_state["frameCounter"], got["frames"])
        return (WIDTH, HEIGHT, base64.b64decode(got["pixels"])), self.last_state

    def canvas_box(self):
        """(left, top, scale) of the canvas in the viewport's CSS pixels; the scale is a whole number."""
        box = self._script("""
            const c = document.getElementById('canvas');
            if (!c) return null;
            const r = c.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height,
                    inner: [window.innerWidth, window.innerHeight]};""")
        if not box:
            raise PageError('the page has no element with id "canvas"')
        scale = box["width"] / WIDTH
        if scale < 1 or scale != int(scale) or box["height"] != HEIGHT * scale:
            raise PageError("the canvas is shown at %gx%g CSS pixels in a %dx%d window: not a whole-number scale "
                            "of %dx%d" % (box["width"], box["height"], box["inner"][0], box["inner"][1], WIDTH,
                                          HEIGHT))
        return box["left"], box["top"], int(scale)

    # --- waiting

    def wait_until(self, what, predicate, timeout):
        """Reads the state until predicate(state) holds; fails after `timeout` seconds naming `what`."""
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if predicate(state):
                return state
            if time.monotonic() > deadline:
                raise PageError("waited %gs for %s; last seen: %s" % (timeout, what, self.describe()))
            time.sleep(0.002)

    def wait_frames(self, count, timeout=5):
        """Until `count` more frames have been presented. Counted by the page, not by the game's own
        frame counter, which a resumed game sets back to where the kept game left it."""
        start = self.frames()
        self.state()
        return self.wait_until("%d more frames after presented frame %d" % (count, start),
                               lambda s: self.frames() - start >= count, timeout)

    # --- the stylus

    def record_events(self):
        self._script(_RECORDER_JS)

    def recorded_events(self):
        events = self._script("return window.tidewarTestEvents || [];")
        for e in events:
            e["frame"] = unwrapped(e["frameCounter"], e["presented"])
        return events

    def _at(self, x, y):
        """The viewport point in the middle of logical pixel (x, y)."""
        left, top, scale = self.canvas_box()
        return int(left + x * scale + scale // 2), int(top + y * scale + scale // 2)

    def _pointer(self, x, y, button):
        vx, vy = self._at(x, y)
        actions = ActionBuilder(self.driver, duration=0)
        actions.pointer_action.move_to_location(vx, vy)
        if button == "down":
            actions.pointer_action.pointer_down()
        elif button == "up":
            actions.pointer_action.pointer_up()
        actions.perform()

    def press(self, x, y):
        self._pointer(x, y, "down")

    def move(self, x, y):
        self._pointer(x, y, "move")

    def release(self, x, y):
        self._pointer(x, y, "up")

    def tap(self, x, y):
        """Press, and release once the press has been taken; returns once the release has been taken."""
        self.press(x, y)
        self.wait_frames(EVENT_TAKEN_FRAMES)
        self.release(x, y)
        self.wait_frames(EVENT_TAKEN_FRAMES)
