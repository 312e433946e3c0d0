"""The page's gamepads in headless Chromium: a page without a pad keeps the browser polling for pads only
a part of the time, a pad plugged in later drives the game, and once it is unplugged the page goes back
to that watch.

A browser polls every pad (Chromium 250 times a second) for as long as a page listens for a pad's
connection or has read the pads since it last stopped listening; it shows a pad to the page once one of
the pad's buttons is pressed while it polls. Headless Chromium has no pad to plug in, so the page is
given a browser's gamepads of this test's own, installed before the page's scripts, that keep those
rules and count the time they would be polling.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import EVENT_TAKEN_FRAMES, Page, PageError, PageServer, start_browser  # noqa: E402

# The standard mapping's buttons.
DPAD_UP, DPAD_DOWN = 12, 13
# Without a pad the page listens a quarter of every second (src/platform/web/pad_watch.h): polled more
# than this share of the time, it is polled all the time but for a moment.
MOST_POLLED_WITHOUT_PAD = 0.4

_PADS_JS = """
(function () {
  const pads = window.tidewarTestPads = {
    pad: null,               // the pad plugged in: its buttons and axes
    shown: false,            // shown to the page
    listeners: new Map(),    // the window's gamepadconnected and gamepaddisconnected listeners, by type
    read: false,             // the page has read the pads since it last stopped listening
    polling: false, since: 0, polledMs: 0, stamp: 1,
  };
  const now = () => performance.now();
  const listening = () => [...pads.listeners.values()].some(set => set.size > 0);
  pads.gamepad = () => ({
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: pads.pad !== null, mapping: 'standard',
    timestamp: pads.stamp, axes: pads.pad ? pads.pad.axes.slice() : [0, 0, 0, 0],
    buttons: (pads.pad ? pads.pad.buttons : []).map(b => ({pressed: b, touched: b, value: b ? 1 : 0}))});
  function fire(type) {
    const e = new Event(type);
    Object.defineProperty(e, 'gamepad', {value: pads.gamepad()});
    window.dispatchEvent(e);
  }
  function update() {
    const on = listening() || pads.read;
    if (on && !pads.polling) pads.since = now();
    if (!on && pads.polling) pads.polledMs += now() - pads.since;
    pads.polling = on;
    if (on && pads.pad && !pads.shown && pads.pad.buttons.some(b => b)) {
      pads.shown = true;
      setTimeout(() => fire('gamepadconnected'), 0);
    }
  }
  pads.polled = () => pads.polledMs + (pads.polling ? now() - pads.since : 0);
  pads.plug = function () {
    pads.pad = {buttons: new Array(17).fill(false), axes: [0, 0, 0, 0]};
    update();
  };
  pads.press = function (button, down) {
    pads.pad.buttons[button] = down;
    pads.stamp++;
    update();
  };
  pads.unplug = function () {
    const shown = pads.shown;
    pads.pad = null;
    pads.shown = false;
    if (shown) fire('gamepaddisconnected');
  };
  const add = window.addEventListener, remove = window.removeEventListener;
  window.addEventListener = function (type, listener) {
    if (type === 'gamepadconnected' || type === 'gamepaddisconnected') {
      if (!pads.listeners.has(type)) pads.listeners.set(type, new Set());
      pads.listeners.get(type).add(listener);
    }
    const result = add.apply(this, arguments);
    update();
    return result;
  };
  window.removeEventListener = function (type, listener) {
    const result = remove.apply(this, arguments);
    if (pads.listeners.has(type)) {
      pads.listeners.get(type).delete(listener);
      if (!listening()) pads.read = false;
      update();
    }
    return result;
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {configurable: true, value: function () {
    pads.read = true;
    update();
    return [pads.shown ? pads.gamepad() : null, null, null, null];
  }});
})();
"""


def polled_share(page, seconds):
    """The share of `seconds` of the page's own time during which the browser would poll the pads."""
    start = page._script("return [window.tidewarTestPads.polled(), performance.now()];")
    time.sleep(seconds)
    end = page._script("return [window.tidewarTestPads.polled(), performance.now()];")
    return (end[0] - start[0]) / (end[1] - start[1])


def check_watch(page, what):
    share = polled_share(page, 3)
    if share > MOST_POLLED_WITHOUT_PAD:
        raise PageError("%s, the browser would poll the pads %.0f %% of the time (at most %.0f %%)"
                        % (what, 100 * share, 100 * MOST_POLLED_WITHOUT_PAD))
    if share == 0:
        raise PageError("%s, the page never listens for a pad: one plugged in could not be seen" % what)
    print("[web]   %s: polled %.0f %% of the time" % (what, 100 * share))


def pad(page, call, *args):
    page._script("window.tidewarTestPads.%s.apply(null, arguments);" % call, *args)


def press_down_moves_the_menu(page, what):
    """A pad plugged in with a button held: the page shows it, and D-pad down moves the menu."""
    pad(page, "plug")
    pad(page, "press", DPAD_UP, True)   # the press that shows the pad to the page
    deadline = time.monotonic() + 3
    while not page._script("const p = window.tidewarTestPads; return p.shown && p.read;"):
        if time.monotonic() > deadline:
            raise PageError("%s: a pad held for 3 s was %s" % (what, "shown but never read" if page._script(
                "return window.tidewarTestPads.shown;") else "never seen by the page"))
        time.sleep(0.05)
    pad(page, "press", DPAD_UP, False)
    page.wait_frames(EVENT_TAKEN_FRAMES)
    before = page.state()["menuSelection"]
    pad(page, "press", DPAD_DOWN, True)
    page.wait_frames(EVENT_TAKEN_FRAMES)
    pad(page, "press", DPAD_DOWN, False)
    page.wait_until("%s: the pad's D-pad down to move the menu's highlight from item %d" % (what, before),
                    lambda s: s["menuSelection"] != before, 5)
    if page.state()["state"] != "GS_MAIN_MENU":
        raise PageError("%s: the pad's D-pad left the main menu: %s" % (what, page.describe()))


def check_gamepads(driver, web):
    server = PageServer(web)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _PADS_JS})
        page = Page(driver, server.url("index.html?test=1"))
        page.wait_started(60)
        page.wait_until("the main menu", lambda s: s["state"] == "GS_MAIN_MENU", 30)
        check_watch(page, "no pad")
        press_down_moves_the_menu(page, "a pad plugged in later")
        print("[web]   a pad plugged in later drove the menu")
        pad(page, "unplug")
        page.wait_until("the page to stop reading the unplugged pad",
                        lambda s: not page._script("return window.tidewarTestPads.read;"), 5)
        check_watch(page, "the pad unplugged")
        press_down_moves_the_menu(page, "a pad plugged in again")
        print("[web]   a pad plugged in again drove the menu")
    finally:
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web", required=True, help="the web build's folder (index.html, tidewar.js, ...)")
    args = parser.parse_args()
    driver = start_browser()
    try:
        check_gamepads(driver, os.path.abspath(args.web))
        print("[web] ok: gamepads watched for, then read")
        return 0
    except PageError as e:
        print("[web] FAIL: gamepads: %s" % e)
        return 1
    finally:
        driver.quit()


if __name__ == "__main__":
    sys.exit(main())
