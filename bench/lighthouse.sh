#!/usr/bin/env bash
# Lighthouse's figures for the web page, with its mobile preset (a mid-range phone, throttled network
# and processor), against the page as `scripts/web.sh serve` serves it, in Debian's Chromium: the
# Performance, Accessibility, Best Practices and SEO scores, and every audit that did not pass,
# with Lighthouse's reason. Lighthouse (the npm package, a fixed version) is installed by this script
# into a folder of its own, never needed by the tests.
# Lighthouse's simulated figures move from run to run: TIDEWAR_LIGHTHOUSE_RUNS runs it that many times
# (REPORT-1.json, REPORT-2.json, ...) and ends with each score's and metric's median.
# Usage: bench/lighthouse.sh [WEB_BUILD] [REPORT.json]
#   TIDEWAR_LIGHTHOUSE_DIR   where Lighthouse is installed (default build-lighthouse in the checkout)
#   TIDEWAR_WEB_PORT         the port the page is served on (default 8017)
#   TIDEWAR_LIGHTHOUSE_RUNS  how many runs (default 1)
# Needs Node 20 with npm, and scripts/packages-web-tests.txt (Chromium).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
web=$(cd "${1:-$here/build-web}" && pwd)
report=${2:-$web/lighthouse.json}
tools=${TIDEWAR_LIGHTHOUSE_DIR:-$here/build-lighthouse}
port=${TIDEWAR_WEB_PORT:-8017}
runs=${TIDEWAR_LIGHTHOUSE_RUNS:-1}
case $runs in ''|*[!0-9]*|0) echo "lighthouse.sh: TIDEWAR_LIGHTHOUSE_RUNS must be a number of runs, not \"$runs\"" >&2; exit 2 ;; esac
version=12.2.3

mkdir -p "$tools"
if [ ! -x "$tools/node_modules/.bin/lighthouse" ] ||
   [ "$(cd "$tools" && node -p 'require("lighthouse/package.json").version' 2>/dev/null)" != "$version" ]; then
  (cd "$tools" && npm i -E --no-audit --no-fund "lighthouse@$version" >/dev/null)
fi

TIDEWAR_WEB_PORT=$port "$here/scripts/web.sh" serve "$web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.1
done

flags="--headless=new --no-sandbox"
reports=()
for i in $(seq "$runs"); do
  out=$report
  [ "$runs" = 1 ] || out=${report%.json}-$i.json
  CHROME_PATH=/usr/bin/chromium "$tools/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" --quiet \
    --chrome-flags="$flags" --form-factor=mobile --output=json --output-path="$out"
  reports+=("$out")

  python3 - "$out" <<'PY'
import json, re, sys
r = json.load(open(sys.argv[1]))
print("Lighthouse %s, %s, %s" % (r["lighthouseVersion"], r["configSettings"]["formFactor"], r["finalDisplayedUrl"]))
for key, cat in r["categories"].items():
    print("  %-16s %3d" % (cat["title"], round(cat["score"] * 100)))
print("Audits not passed (score below 1, by category):")
for key, cat in r["categories"].items():
    for ref in cat["auditRefs"]:
        a = r["audits"][ref["id"]]
        if a["scoreDisplayMode"] in ("notApplicable", "manual", "informative") or a["score"] is None or a["score"] >= 1:
            continue
        why = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", a.get("description", "")).split(". ")[0]
        print("  [%s] %s: score %.2f%s -- %s" % (cat["title"], a["title"], a["score"],
                                                 " (%s)" % a["displayValue"] if a.get("displayValue") else "", why))
metrics = r["audits"]["metrics"]["details"]["items"][0]
print("Metrics: FCP %.0f ms, LCP %.0f ms, TBT %.0f ms, CLS %.3f, Speed Index %.0f ms" % (
    metrics["firstContentfulPaint"], metrics["largestContentfulPaint"], metrics["totalBlockingTime"],
    metrics["cumulativeLayoutShift"], metrics["speedIndex"]))
PY
done

[ "$runs" = 1 ] || python3 - "${reports[@]}" <<'PY'
import json, statistics, sys
runs = [json.load(open(path)) for path in sys.argv[1:]]
print("Medians of %d runs:" % len(runs))
for key, cat in runs[0]["categories"].items():
    scores = [round(r["categories"][key]["score"] * 100) for r in runs]
    print("  %-16s %5g   (%s)" % (cat["title"], statistics.median(scores), ", ".join(map(str, scores))))
names = (("firstContentfulPaint", "FCP", "ms"), ("largestContentfulPaint", "LCP", "ms"),
         ("totalBlockingTime", "TBT", "ms"), ("cumulativeLayoutShift", "CLS", ""), ("speedIndex", "Speed Index", "ms"))
for field, name, unit in names:
    values = [r["audits"]["metrics"]["details"]["items"][0][field] for r in runs]
    form = "%.3f" if not unit else "%.0f"
    print("  %-16s %5s %s (%s)" % (name, form % statistics.median(values), unit, ", ".join(form % v for v in values)))
PY
