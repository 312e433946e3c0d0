#!/usr/bin/env bash
# The web page's figures for docs/figures.md: its weight as stored (each file raw, gzip -9 and the Brotli
# form scripts/web.sh stores beside it) and as sent (the bytes headless Chromium received from
# scripts/web_serve.py for the page and every file it loaded, its cache off), the times from the
# navigation to the page's first game frame and to its first main-menu frame (median of 5 loads, the
# cache off, over loopback), and one battle frame's cost in wasm beside the native build's, measured in
# the same run (the measuring page's export tidewar_bench_battle_frame and tidewar-bench's
# BM_BattleFrameWithExplosion time the same frame, bench/battle_frame.cpp). The measuring page,
# tidewar-measure.html, is the shipped page's game with that export; it is built here, never shipped.
# The same frame on tidewar-measure-all.html, where asyncify instruments every function an indirect call
# could reach, gives what the instrumentation costs a frame. Then the page idling in its main menu for
# 20 s, 30 s after the menu showed, its sound not started (a browser of its own that starts none without a
# gesture) and then playing: the CPU time of all of Chromium's processes together (from /proc, as a share
# of one core) and the renderer's wake-ups (its threads' context switches), then the same by process and
# thread.
# Usage: bench/web_figures.sh WEB_BUILD [NATIVE_BUILD]
# A WEB_BUILD that is only a page's files (no page/ folder, as a copy of an older page) is weighed and
# loaded, without the battle frame.
# Needs scripts/packages-web-tests.txt (scripts/setup.sh --packages web-tests).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
web=$(cd "${1:?usage: bench/web_figures.sh WEB_BUILD [NATIVE_BUILD]}" && pwd)
build=$(cd "${2:-$here/build}" && pwd)

echo "== page weight as stored: bytes, gzip -9, and the stored gzip (zopfli) and Brotli forms"
total=0; total_gz=0; total_zo=0; total_br=0
for f in "$web"/index.html "$web"/tidewar.js "$web"/tidewar.wasm "$web"/tidewar.data; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  zo=$( [ -f "$f.gz" ] && stat -c %s "$f.gz" || echo "$raw")
  br=$( [ -f "$f.br" ] && stat -c %s "$f.br" || echo "$raw")
  total=$((total + raw)); total_gz=$((total_gz + gz)); total_zo=$((total_zo + zo)); total_br=$((total_br + br))
  printf "  %-16s %10d  %10d  %10d  %10d\n" "$(basename "$f")" "$raw" "$gz" "$zo" "$br"
done
printf "  %-16s %10d  %10d  %10d  %10d\n" "all" "$total" "$total_gz" "$total_zo" "$total_br"
# tidewar.data packs the page's copy of data/ and audio/; their shares, from that copy where there is one.
assets=$web/page/assets; [ -d "$assets" ] || assets=$build
for dir in data audio; do
  raw=0; gz=0
  for f in "$assets/$dir"/*; do
    [ -f "$f" ] || continue
    raw=$((raw + $(stat -c %s "$f"))); gz=$((gz + $(gzip -9 -c "$f" | wc -c)))
  done
  printf "  %-16s %10d  %10d   (each file gzipped alone, %s)\n" "  of it $dir/" "$raw" "$gz" "$assets/$dir"
done

native=""
if [ -d "$web/page" ]; then
  echo "== battle frame, native: tidewar-bench, median of 5"
  native=$(cd "$build" && ./tidewar-bench --benchmark_filter='BattleFrameWithExplosion$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {
      t = $2; if ($3 == "ns") t /= 1000; if ($3 == "ms") t *= 1000; printf "%.1f", t }')
  echo "  ${native} us"

  echo "== the measuring page"
  (
    # shellcheck source=scripts/web_env.sh
    source "$here/scripts/web_env.sh"
    PKG_CONFIG_LIBDIR="$web/deps/prefix/lib/pkgconfig" cmake --build "$web/page" --target tidewar-measure \
    tidewar-measure-all >/dev/null
  )
  echo "  $web/page/tidewar-measure.html, $web/page/tidewar-measure-all.html"
fi

echo "== in headless Chromium, served by scripts/web_serve.py: the page as sent, the navigation to its first frame and"
echo "   to its first main-menu frame (5 loads, the cache off), idling in the main menu, and the battle frame in wasm"
/usr/bin/python3 - "$here" "$web" "$native" <<'EOF'
import os
import re
import statistics
import sys
import time

here, web, native = sys.argv[1], sys.argv[2], float(sys.argv[3] or "nan")
sys.dont_write_bytecode = True   # nothing compiled is left in the source tree
sys.path.insert(0, here + "/tests/web")
from page_session import PageServer, start_browser  # noqa: E402

# Watches every animation frame of the page from before its first script: when the game presented its
# first frame, and its first frame after the state became the main menu (the splash's last frame is
# presented after the state has changed).
WATCH = """
window.tidewarLoad = {first: null, menuState: null, menu: null};
(function watch() {
  const w = window.tidewarLoad;
  try {
    if (typeof Module !== 'undefined' && Module.calledRun && Module.tidewarFrames > 0) {
      if (w.first === null) w.first = performance.now();
      if (w.menuState === null) {
        if (JSON.parse(Module.ccall('tidewar_state', 'string', [], [])).state === 'GS_MAIN_MENU')
          w.menuState = {at: performance.now(), frames: Module.tidewarFrames};
      } else if (Module.tidewarFrames > w.menuState.frames) {
        w.menu = performance.now();
      }
    }
  } catch (e) {}
  if (w.menu === null) requestAnimationFrame(watch);
})();
"""

# The bytes received for the page and every file it loaded: the bodies as sent (compressed where the
# server compressed them), and with the answers' headers.
SENT = """
const all = [performance.getEntriesByType('navigation')[0]].concat(performance.getEntriesByType('resource'));
return all.map(e => ({name: e.name.replace(/^.*\\//, '').replace(/\\?.*$/, '') || 'index.html',
                      body: e.encodedBodySize, decoded: e.decodedBodySize, transfer: e.transferSize}));
"""
# The splash's own length once the game has loaded: its 120 frames' countdown and the frame in which the
# menu takes over, 33 ms each (src/app/startup.cpp), about 4 s; the main menu's target is measured from it.
SPLASH_MS = 121 * 33

def children():
    """Each process's parent, from /proc."""
    parent = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as f:
                    parent[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    return parent


def chromium_processes(driver_pid):
    """Every process under chromedriver: the browser and its renderer, GPU and utility processes."""
    parent, found, todo = children(), [], [driver_pid]
    while todo:
        p = todo.pop()
        kids = [c for c, pp in parent.items() if pp == p]
        found += kids
        todo += kids
    return found


def cmdline(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read()
    except OSError:
        return b""


def cpu_ticks(pids):
    """User and system time of the processes, in clock ticks."""
    total = 0
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def wakeups(pids):
    """Context switches of every thread of the processes."""
    return sum(switches for _, _, switches in threads(pids).values())


def kind(pid):
    """The process's part: browser, renderer, gpu-process, or the utility process's service."""
    args = cmdline(pid).replace(b"\0", b" ").split()   # Chromium rewrites its children's command lines
    for a in args:
        if a.startswith(b"--utility-sub-type="):
            return a.split(b"=", 1)[1].decode().split(".")[-1]
    for a in args:
        if a.startswith(b"--type="):
            return a.split(b"=", 1)[1].decode()
    return "browser"


def threads(pids):
    """(name, CPU ticks, context switches) of every thread of the processes, by (pid, tid)."""
    found = {}
    for p in pids:
        try:
            tasks = os.listdir("/proc/%d/task" % p)
        except OSError:
            continue
        for t in tasks:
            try:
                with open("/proc/%d/task/%s/stat" % (p, t)) as f:
                    stat = f.read()
                fields = stat.rsplit(")", 1)[1].split()
                switches = 0
                with open("/proc/%d/task/%s/status" % (p, t)) as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            switches += int(line.split()[1])
                found[(p, t)] = (stat[stat.index("(") + 1:stat.rindex(")")], int(fields[11]) + int(fields[12]), switches)
            except (OSError, ValueError):
                pass
    return found


def page_frames(driver):
    return driver.execute_script("return Module.tidewarFrames || 0;")


server = PageServer(web)
measuring = PageServer(web + "/page") if os.path.isdir(web + "/page") else None
driver = start_browser()
try:
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    firsts, menus = [], []
    for i in range(5):
        driver.get(server.url("index.html?seed=%d&test=1" % (i + 1)))
        deadline = time.monotonic() + 60
        while True:
            got = driver.execute_script("return window.tidewarLoad;")
            if got and got["menu"] is not None:
                break
            if time.monotonic() > deadline:
                sys.exit("load %d: no main-menu frame within 60 s (%s)" % (i + 1, got))
            time.sleep(0.05)
        firsts.append(got["first"])
        menus.append(got["menu"])
        if i == 0:
            sent = driver.execute_script(SENT)
    # The page's own files: those the page loaded itself (the browser's asking for a favicon, not found,
    # is no part of it), and the rest of what a first visit fetches, which the page's timing does not
    # see: its manifest and icons, asked for by the browser, and its service worker with the files it
    # keeps (the others it takes from the browser's cache), counted in the form the server sends them
    # to this browser, Brotli.
    # A file the page names twice (its icon, as the tab's and the home screen's) comes once.
    once = {}
    for e in sent:
        if e["body"] > 0 and e["name"] != "favicon.ico":
            once.setdefault(e["name"], e)
    sent = list(once.values())
    worker = open(os.path.join(web, "service-worker.js")).read()
    kept = re.findall(r'^  "([^"]+)": "[0-9a-f]{64}"', worker, re.M) + ["service-worker.js"]
    loaded = {e["name"] for e in sent}
    for name in kept:
        if os.path.basename(name) in loaded:
            continue
        path = os.path.join(web, name)
        packed = path + ".br" if os.path.exists(path + ".br") else path
        size = os.path.getsize(packed)
        sent.append({"name": name + " *", "body": size, "decoded": os.path.getsize(path), "transfer": size})
    for e in sent:
        print("  sent %-30s %10d bytes  (%d decoded; %d with headers)" % (e["name"], e["body"], e["decoded"], e["transfer"]))
    print("  sent in all            %10d bytes  (target <= 1 600 000; %d with headers; * the file's Brotli form"
          " as the server sends it, the browser's own fetching)" % (
              sum(e["body"] for e in sent), sum(e["transfer"] for e in sent)))
    print("  first frame presented  %7.0f ms   (target <= 300; loads: %s)" % (
        statistics.median(firsts), ", ".join("%.0f" % t for t in firsts)))
    print("  first main-menu frame  %7.0f ms   (target <= %d + 300, the splash's 121 frames; loads: %s)" % (
        statistics.median(menus), SPLASH_MS, ", ".join("%.0f" % t for t in menus)))
    # Idling in the main menu: the CPU time of all of Chromium's processes together over 20 s, as a
    # share of one core, and how often the renderer's threads were woken (their context switches).
    # First with the page's sound not started, as it is until the player's first gesture (a browser of
    # its own that starts no sound without one: a sound started and then suspended keeps the browser's
    # main thread and its display compositor busier) and as the desktop's figure is measured (SDL's
    # dummy audio driver, bench/measure_desktop.sh); then playing.
    def idle(drv, sound):
        drv.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        drv.get(server.url("index.html?test=1"))
        deadline = time.monotonic() + 60
        while not (drv.execute_script("return window.tidewarLoad;") or {}).get("menu"):
            if time.monotonic() > deadline:
                sys.exit("the page showed no main-menu frame within 60 s")
            time.sleep(0.05)
        if sound == "running":
            drv.execute_script("const a = Module.SDL2 && Module.SDL2.audioContext; if (a) return a.resume();")
        # Past the menu's first frames and the work that follows the page's loading on the browser's and
        # the renderer's worker threads (ThreadPoolForeg), which goes on for some 30 s.
        time.sleep(30)
        browser = chromium_processes(drv.service.process.pid)
        renderers = [p for p in browser if b"--type=renderer" in cmdline(p)]
        ticks = os.sysconf("SC_CLK_TCK")
        cpu0, wake0, frames0, t0 = cpu_ticks(browser), wakeups(renderers), page_frames(drv), time.monotonic()
        threads0 = threads(browser)
        time.sleep(20)
        cpu1, wake1, frames1, t1 = cpu_ticks(browser), wakeups(renderers), page_frames(drv), time.monotonic()
        threads1 = threads(browser)
        seconds = t1 - t0
        state = drv.execute_script("const a = Module.SDL2 && Module.SDL2.audioContext; return a ? a.state : 'none';")
        print("  idle in the main menu, sound %s: %.2f %% of a core, the renderer woken %.0f times a second" % (
            state, 100.0 * (cpu1 - cpu0) / ticks / seconds, (wake1 - wake0) / seconds))
        print("    (%d processes, %.0f s, the game's frames %.1f a second; wake-ups: voluntary and involuntary "
              "context switches of all the renderer's threads)" % (len(browser), seconds, (frames1 - frames0) / seconds))
        # Where it goes: each process's part, and its threads by name (the renderer's "chromium" is
        # its main thread, which runs the game), those that took a tick or woke twice a second.
        shares = {}
        for key, (name, cpu, switches) in threads1.items():
            if key in threads0:
                part = shares.setdefault((kind(key[0]), name), [0, 0])
                part[0] += cpu - threads0[key][1]
                part[1] += switches - threads0[key][2]
        for (part, name), (cpu, switches) in sorted(shares.items(), key=lambda x: (-x[1][0], -x[1][1])):
            if cpu > 0 or switches >= 2 * seconds:
                print("      %-14s %-16s %5.2f %%  woken %4.0f/s" % (part, name, 100.0 * cpu / ticks / seconds,
                                                                    switches / seconds))

    silent = start_browser(autoplay=False)
    try:
        idle(silent, "not started")
    finally:
        silent.quit()
    idle(driver, "running")

    if measuring is None:
        sys.exit(0)

    # The battle frame on the measuring pages, once each has reached its main menu: the page as shipped
    # (asyncify instruments only what can be under a frame's wait) and the page with every function an
    # indirect call could reach instrumented, in turns, so that both meet the same load.
    def battle_frame(page):
        driver.get(measuring.url(page + "?seed=1&test=1"))
        deadline = time.monotonic() + 60
        while not (driver.execute_script("return window.tidewarLoad;") or {}).get("menu"):
            if time.monotonic() > deadline:
                sys.exit("%s showed no main-menu frame within 60 s" % page)
            time.sleep(0.05)
        if not driver.execute_script("return typeof Module !== 'undefined' && "
                                     "typeof Module['_tidewar_bench_battle_frame'] === 'function';"):
            sys.exit("%s does not export tidewar_bench_battle_frame (bench/web_battle_frame.cpp)" % page)
        runs = [driver.execute_script("return Module.ccall('tidewar_bench_battle_frame', 'number', ['number'], "
                                      "[2000]);") for _ in range(6)][1:]
        return [r * 1000 for r in runs]

    shipped, everywhere = [], []
    for _ in range(3):
        shipped += battle_frame("tidewar-measure.html")
        everywhere += battle_frame("tidewar-measure-all.html")
    wasm, wasm_all = statistics.median(shipped), statistics.median(everywhere)
    print("  battle frame in wasm   %7.1f us   (runs: %s us)" % (wasm, ", ".join("%.1f" % r for r in shipped)))
    print("  wasm / native          %7.2f" % (wasm / native))
    print("  every function instrumented for asyncify: %.1f us   (runs: %s us), %+.0f %%" % (
        wasm_all, ", ".join("%.1f" % r for r in everywhere), 100.0 * (wasm_all / wasm - 1)))
finally:
    driver.quit()
    server.close()
    if measuring:
        measuring.close()
EOF
