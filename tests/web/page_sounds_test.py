"""The sound effects as the page plays them: sent as Ogg Opus and decoded by the browser before the game
starts, back into WAV files in the page's file system (shell.html, wavFromOpus). Each one read back
from there must be the desktop's WAV file in all but the codec's loss: the same header and length to
the byte, the same level within a small tolerance, sounding over the same stretch of time, louder
nowhere than the original by more than the codec's ripple, and never clipped. The page's pictures are
checked by web_assets_test.cpp; these are the sounds.

The game's effects overshoot full scale only here and there, a sample at a time; a full-scale tone,
packed as the build packs the effects (tools/webassets/wav_opus.py) and handed to the page's decoder,
overshoots on every crest: decoded, it must have no flat tops and no sample wrapped round to the other
side, and keep its level. And a browser that cannot decode Ogg Opus still plays the game: every effect
is refused by the game's WAV check and logged, the game reaches its main menu all the same.
"""
import argparse
import array
import base64
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_session import PageError, PageServer, page_files, start_browser  # noqa: E402

# What a 24 kbit/s Opus stream may change in a sound effect.
LEVEL_DB = 0.5        # its RMS level over the whole file
PEAK_DB = 1.5         # its peak, above the original's
WINDOW_S = 0.05       # the stretch over which its level must follow the original's
WINDOW_DB = 3.0       # ... within this, wherever the original is above QUIET_DB
QUIET_DB = -40.0      # a stretch quieter than this counts as silence
ENERGY_EDGE = 0.001   # the sound starts once this share of its energy has come, ends when all but it has
EDGE_S = 0.01         # how far its start and end may move

# The page's decoder on bytes of our own: the same plugin that decodes the packed files.
_DECODE_JS = """
const done = arguments[arguments.length - 1];
const text = atob(arguments[0]), bytes = new Uint8Array(text.length);
for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
const plugin = Module.preloadPlugins.find(p => p.canHandle('/tidewar/audio/tone.wav'));
plugin.handle(bytes, '/tidewar/audio/tone.wav', out => {
  let s = '';
  for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
  done(btoa(s));
}, () => done(null));
"""
TONE_HZ, TONE_S, RAMP_S, RATE = 1000, 0.5, 0.02, 22050


def full_scale_tone():
    """A 16-bit mono WAV file of a sine at full scale, faded in and out."""
    n, ramp = int(TONE_S * RATE), int(RAMP_S * RATE)

    def envelope(i):
        edge = min(i, n - 1 - i)
        return 1.0 if edge >= ramp else 0.5 - 0.5 * math.cos(math.pi * edge / ramp)
    samples = array.array("h", (round(32767 * envelope(i) * math.sin(2 * math.pi * TONE_HZ * i / RATE)) for i in range(n)))
    if sys.byteorder == "big":
        samples.byteswap()
    body = samples.tobytes()
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    return b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(body)) + b"WAVE" + \
        b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body)) + body


def check_overshoot(driver, here):
    opusenc = shutil.which("opusenc")
    if not opusenc:
        return ["no opusenc to pack the full-scale tone (scripts/packages-web.txt)"]
    with tempfile.TemporaryDirectory() as work:
        source, packed = os.path.join(work, "tone.wav"), os.path.join(work, "tone.packed.wav")
        with open(source, "wb") as f:
            f.write(full_scale_tone())
        subprocess.run([sys.executable, os.path.join(here, "tools", "webassets", "wav_opus.py"), opusenc, source, packed],
                       check=True)
        with open(source, "rb") as f:
            original = f.read()
        with open(packed, "rb") as f:
            sent = f.read()
    got = driver.execute_async_script(_DECODE_JS, base64.b64encode(sent).decode())
    if got is None:
        return ["the page could not decode the full-scale tone"]
    decoded = base64.b64decode(got)
    _, _, want, _ = samples_of(original, "tone")
    _, _, xs, full = samples_of(decoded, "tone")
    problems = []
    flat = sum(1 for a, b in zip(xs, xs[1:]) if abs(a) >= full and abs(b) >= full)
    if flat:
        problems.append("full-scale tone: %d flat tops at full scale" % flat)
    step = max(abs(b - a) for a, b in zip(xs, xs[1:]))
    if step > 1.5 * max(abs(b - a) for a, b in zip(want, want[1:])):
        problems.append("full-scale tone: a step of %.2f of full scale from one sample to the next (wrapped round)" % step)
    level = db(rms(xs)) - db(rms(want))
    if abs(level) > LEVEL_DB:
        problems.append("full-scale tone: level %+.2f dB" % level)
    print("  %-34s level %+.2f dB, largest step %.3f, flat tops %d" % ("a full-scale tone", level, step, flat))
    return problems


# A browser without Ogg Opus: decodeAudioData refuses every stream, as such a browser does.
_NO_OPUS_JS = """
OfflineAudioContext.prototype.decodeAudioData = function (data, ok, fail) {
  const e = new DOMException('Unable to decode audio data', 'EncodingError');
  if (fail) setTimeout(() => fail(e), 0);
  return Promise.reject(e);
};
"""
_MENU_AND_LOG_JS = """
const done = arguments[arguments.length - 1];
const until = performance.now() + 30000;
(function wait() {
  let state = null;
  try { state = JSON.parse(Module.ccall('tidewar_state', 'string', [], [])).state; } catch (e) {}
  if (state !== 'GS_MAIN_MENU' && performance.now() < until) { setTimeout(wait, 50); return; }
  // The game's log, in its state folder: under the browser's storage, or under the page's home where
  // the browser keeps nothing.
  let log = null;
  for (const path of ['/kept/.local/state/tidewar/debug.txt', '/home/web_user/.local/state/tidewar/debug.txt']) {
    try { log = new TextDecoder().decode(Module.FS.readFile(path)); break; } catch (e) {}
  }
  done({state: state, log: log});
})();
"""


def check_without_opus(driver, server, wanted):
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _NO_OPUS_JS})
    driver.get(server.url("index.html?seed=1&test=1&fast=1"))
    got = driver.execute_async_script(_MENU_AND_LOG_JS)
    problems = []
    if got["state"] != "GS_MAIN_MENU":
        problems.append("without Ogg Opus the game did not reach its main menu (state %s)" % got["state"])
    refused = (got["log"] or "").count("Error loading SOUND FILE:")
    if refused != len(wanted):
        problems.append("without Ogg Opus the game logged %d effects as not loaded, not %d (its log: %r)" % (
            refused, len(wanted), got["log"]))
    print("  without Ogg Opus: the game reached %s, %d effects logged as not loaded" % (got["state"], refused))
    return problems


def samples_of(wav, name):
    """The header (every byte up to the samples), the format and the samples as floats of full scale 1."""
    at = 12
    fmt = None
    while at + 8 <= len(wav):
        chunk, length = wav[at:at + 4], struct.unpack_from("<I", wav, at + 4)[0]
        if chunk == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", wav, at + 8)
        elif chunk == b"data":
            body = wav[at + 8:at + 8 + length]
            if fmt is None or len(body) != length:
                raise PageError("%s: a data chunk without a format, or cut short" % name)
            bits, channels = fmt[5], fmt[1]
            if bits == 16:
                values = array.array("h", body)
                if sys.byteorder == "big":
                    values.byteswap()
                floats = [v / 32768 for v in values]
            else:
                floats = [(v - 128) / 128 for v in body]
            return wav[:at + 8], (channels, fmt[2], bits), floats, (32767 if bits == 16 else 127) / (32768 if bits == 16 else 128)
        at += 8 + length
    raise PageError("%s: no data chunk" % name)


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def rms(xs):
    return math.sqrt(sum(x * x for x in xs) / len(xs)) if xs else 0.0


def windows(xs, size):
    return [rms(xs[i:i + size]) for i in range(0, len(xs) - size + 1, size)]


def compare(name, original, decoded):
    header, fmt, want, _ = samples_of(original, name)
    got_header, got_fmt, got, full = samples_of(decoded, name)
    problems = []
    if got_header != header or len(decoded) != len(original):
        problems.append("header or length differ (%d bytes, the desktop's %d)" % (len(decoded), len(original)))
        return problems
    channels, rate, _ = fmt
    level = db(rms(got)) - db(rms(want))
    if abs(level) > LEVEL_DB:
        problems.append("level %+.2f dB" % level)
    peak_want, peak_got = max(map(abs, want)), max(map(abs, got))
    if db(peak_got) - db(peak_want) > PEAK_DB:
        problems.append("peak %+.2f dB above the desktop's" % (db(peak_got) - db(peak_want)))
    # Clipped: two samples in a row at full scale (one may be the peak, turned down to just fit).
    clipped = sum(1 for a, b in zip(got, got[1:]) if abs(a) >= full and abs(b) >= full)
    if clipped:
        problems.append("%d clipped samples" % clipped)
    size = max(1, int(WINDOW_S * rate) * channels)
    w_want, w_got = windows(want, size), windows(got, size)
    loud = [i for i, w in enumerate(w_want) if db(w) > QUIET_DB]
    off = [(i, db(w_got[i]) - db(w_want[i])) for i in loud if abs(db(w_got[i]) - db(w_want[i])) > WINDOW_DB]
    if off:
        problems.append("level off by more than %g dB in %d of %d stretches of %g s (first at %.2f s: %+.1f dB)" % (
            WINDOW_DB, len(off), len(loud), WINDOW_S, off[0][0] * WINDOW_S, off[0][1]))

    def sounding(xs):
        total, running, start = sum(x * x for x in xs), 0.0, None
        for i, x in enumerate(xs):
            running += x * x
            if start is None and running >= ENERGY_EDGE * total:
                start = i
            if running >= (1 - ENERGY_EDGE) * total:
                return start / channels / rate, i / channels / rate
        return None, None
    (s0, e0), (s1, e1) = sounding(want), sounding(got)
    if s1 is None or abs(s1 - s0) > EDGE_S or abs(e1 - e0) > EDGE_S:
        problems.append("sounds from %s to %s s, the desktop's from %.3f to %.3f s" % (
            s1 and "%.3f" % s1, e1 and "%.3f" % e1, s0, e0))
    print("  %-34s level %+.2f dB, peak %+.2f dB, sounding %.3f-%.3f s (desktop %.3f-%.3f s)" % (
        name, level, db(peak_got) - db(peak_want), s1 or 0, e1 or 0, s0, e0))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--web", required=True, help="the web build's folder (scripts/web.sh)")
    args = parser.parse_args()
    native = os.path.join(args.web, "native", "audio")
    wanted = sorted(n for n in os.listdir(native) if n.endswith(".wav"))
    if not wanted:
        raise PageError("no WAV files in %s" % native)

    server = PageServer(args.web)
    driver = start_browser()
    try:
        driver.set_script_timeout(60)
        driver.get(server.url("index.html?test=1"))
        started = time.monotonic()
        files = page_files(driver, "/tidewar/audio", ".wav")
        print("the page's file system read after %.1f s: %d WAV files" % (time.monotonic() - started, len(files)))
        failures = check_overshoot(driver, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
        failures += check_without_opus(driver, server, wanted)
    finally:
        driver.quit()
        server.close()

    if sorted(files) != wanted:
        failures.append("the page holds %s, the desktop %s" % (sorted(files), wanted))
    for name in wanted:
        if name not in files:
            continue
        with open(os.path.join(native, name), "rb") as f:
            original = f.read()
        for problem in compare(name, original, files[name]):
            failures.append("%s: %s" % (name, problem))
    for failure in failures:
        print("FAIL " + failure)
    if failures:
        sys.exit(1)
    print("all %d sound effects decoded within the codec's tolerance" % len(wanted))


if __name__ == "__main__":
    main()
