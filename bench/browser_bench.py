"""The game's page in headless Chromium, measured: the sizes of its three
files and of the page in one file, page load to the first frame (served,
the one file from the disk, and served again with the server gone), key
and tap on a key on the screen to canvas, the idle CPU of the renderer
(and of the whole browser) beside a blank page's and a plain page that
draws one cell as often as the title blinks, and the sound's delay,
lengths and gaps, quiet and with every core busy.

    browser_bench.py PAGE_FOLDER

EIR_BENCH_IDLE_SECONDS sets how long each idle figure is measured (10 s);
EIR_BENCH_WEB_BASELINE, the page's folder of a build before a change,
puts that page beside this one in the same run: its sizes, first frames
and idle CPU."""

import gzip
import json
import os
import shutil
import statistics
import tempfile
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import sound  # noqa: E402
from browser import Browser, PageServer  # noqa: E402

PAGE = sys.argv[1]
BEFORE = os.environ.get("EIR_BENCH_WEB_BASELINE")
IDLE_SECONDS = float(os.environ.get("EIR_BENCH_IDLE_SECONDS", "10"))
TICK_MS = 1000 / 18.2
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# When the first picture reached the canvas, how long each key took from
# the page's handler to the picture it brought, and the page's wake-ups.
PROBES = """
window.eirFirstFrame = null;
window.eirKeyAt = null;
window.eirKeyTimes = [];
window.eirLatencies = [];
window.eirTimers = 0;
const eirSetTimeout = window.setTimeout;
window.setTimeout = function (callback, ms, ...rest) {
  return eirSetTimeout(function (...args) { eirTimers++; return callback(...args); }, ms, ...rest);
};
window.eirKeyWakeups = 0;
window.eirLate = 0;
for (const kind of ['keydown', 'pointerdown']) {
  window.addEventListener(kind, () => {
    eirKeyAt = performance.now();
    eirKeyWakeups = eirTimers;
    eirKeyTimes.push(eirKeyAt);
  }, true);
}
const eirPut = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  const result = eirPut.apply(this, args);
  const now = performance.now();
  if (eirFirstFrame === null) eirFirstFrame = now;
  if (eirKeyAt !== null) {
    // A cursor moved in its hidden phase shows at the next turn of the
    // blink, as the text mode's did: that wait is the blink's, not the
    // key's.
    if (eirTimers === eirKeyWakeups) {
      eirLatencies.push(now - eirKeyAt);
    } else {
      eirLate++;
    }
    eirKeyAt = null;
  }
  return result;
};
"""

# The page's wake-ups alone, for the idle figures: the probes above would
# add their own script time to the page's.
WAKE_UPS = """
window.eirTimers = 0;
const eirSetTimeout = window.setTimeout;
window.setTimeout = function (callback, ms, ...rest) {
  return eirSetTimeout(function (...args) { eirTimers++; return callback(...args); }, ms, ...rest);
};
"""

# A plain page that draws one cell of the canvas as often as the title's
# marker blinks: what a blink turn costs Chromium without the game.
BLINKING_CELL = """data:text/html,<canvas id=c width=720 height=400
 style="width:864px;height:648px;image-rendering:pixelated"></canvas><script>
const g = c.getContext('2d'); let on = true;
(function turn() {
  g.fillStyle = on ? '%23ff5' : '%2300a'; g.fillRect(216, 192, 18, 16); on = !on;
  setTimeout(turn, 16 * 1000 / 70);
})();</script>"""


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


# A phone held upright, touch only.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True,
         "screenOrientation": {"type": "portraitPrimary", "angle": 0}}


class Session:
    def __init__(self, url, probes=PROBES, phone=False):
        self.browser = Browser(url)
        self.browser.before_load(probes)
        self.browser.call("Performance.enable", session=True)
        if phone:
            self.browser.call("Emulation.setTouchEmulationEnabled",
                              {"enabled": True, "maxTouchPoints": 5}, session=True)
            self.browser.call("Emulation.setDeviceMetricsOverride", PHONE, session=True)

    def load(self, url=None):
        if url:
            self.browser.url = url
        self.browser.load()

    def script_seconds(self):
        metrics = self.browser.call("Performance.getMetrics", session=True)["metrics"]
        return {m["name"]: m["value"] for m in metrics}["ScriptDuration"]

    def idle(self, seconds=IDLE_SECONDS):
        """CPU over `seconds` as % of one core: the renderer, the whole
        browser, the page's script; and the page's wake-ups a second."""
        time.sleep(2)  # what the last key or sound brought settles first
        kinds = self.browser.processes()
        renderers = [pid for pid, kind in kinds.items() if kind == "renderer"]
        before = {pid: cpu_seconds(pid) for pid in kinds}
        script = self.script_seconds()
        timers = self.browser.evaluate("window.eirTimers || 0")
        start = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - start
        used = {pid: cpu_seconds(pid) - before[pid] for pid in kinds if os.path.exists(
            "/proc/%d" % pid)}
        return {
            "renderer": 100 * sum(used.get(pid, 0) for pid in renderers) / elapsed,
            "browser": 100 * sum(used.values()) / elapsed,
            "script": 100 * (self.script_seconds() - script) / elapsed,
            "wakeups": ((self.browser.evaluate("window.eirTimers || 0") - timers) / elapsed),
        }

    def key(self, name):
        self.browser.key(name)

    def press(self, label):
        """A tap on the key on the screen that `label` names."""
        left, top, width, height = self.browser.evaluate("""(() => {
            const r = document.querySelector('#keys button[aria-label="%s"]')
                .getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        })()""" % label)
        point = {"x": left + width / 2, "y": top + height / 2}
        self.browser.call("Input.dispatchTouchEvent", {"type": "touchStart",
                                                       "touchPoints": [point]}, session=True)
        self.browser.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []},
                          session=True)

    def wait_for_sound_to_end(self):
        time.sleep(0.05)
        self.browser.wait_until("EirSound.graph().context.state === 'suspended'", 30)
        time.sleep(0.05)  # the tap's last run on its way

    def close(self):
        self.browser.close()


def gzipped(path):
    with open(path, "rb") as file:
        data = file.read()
    return len(data), len(gzip.compress(data, 9))


def sizes(folder, label):
    print("== the page's files, %s" % label)
    total = 0
    for name in ("index.html", "eight-in-a-row-web.js", "eight-in-a-row-web.wasm"):
        size, packed = gzipped(os.path.join(folder, name))
        total += packed
        print("%-24s %7d bytes, %6d gzipped" % (name, size, packed))
    print("%-24s %7s        %6d gzipped (goal: under 200 KB)" % ("all three", "", total))
    one_file = os.path.join(folder, "eight-in-a-row.html")
    if os.path.exists(one_file):
        size, packed = gzipped(one_file)
        print("%-24s %7d bytes, %6d gzipped (goal: under 150 KB)" % (
            "eight-in-a-row.html", size, packed))


def reloads(session, count=10):
    """The first frame of `count` loads in a browser already running."""
    times = []
    for _ in range(count):
        session.load()
        times.append(session.browser.wait_until("eirFirstFrame", 30))
    return "median %.0f ms, slowest %.0f ms of %d" % (statistics.median(times), max(times),
                                                       len(times))


def first_frames(url, label):
    print("== page load to the first frame (navigation start to the first picture), %s" % label)
    fresh = []
    for _ in range(3):
        session = Session(url)
        session.load()
        fresh.append(session.browser.wait_until("eirFirstFrame", 30))
        session.close()
    session = Session(url)
    session.load()
    print("fresh browser: %s ms (goal: under 300 ms)" % ", ".join("%.0f" % t for t in fresh))
    print("reload: %s (goal: under 300 ms)" % reloads(session))
    session.close()


def one_file_from_the_disk():
    """The one file alone in a folder, opened from the disk."""
    folder = tempfile.mkdtemp(prefix="eir-bench-one-file-")
    try:
        shutil.copy(os.path.join(PAGE, "eight-in-a-row.html"), folder)
        session = Session("file://" + os.path.join(folder, "eight-in-a-row.html"))
        session.load()
        session.browser.wait_until("eirFirstFrame", 30)
        print("== eight-in-a-row.html from the disk, first frame in a browser already running:"
              " %s (goal: under 300 ms)" % reloads(session))
        session.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def offline_reloads():
    """The served page reloaded once its server has gone: from what its
    service worker kept."""
    server = PageServer(PAGE)
    session = Session(server.url)
    session.load()
    session.browser.wait_until("navigator.serviceWorker.controller !== null", 30)
    server.close()
    print("== served once, reloaded with the server gone: first frame %s" % reloads(session))
    session.close()


def row(name, figures):
    print("%-36s %6.2f %%  %6.2f %%  %6.3f %%  %5.1f/s" % (
        name, figures["renderer"], figures["browser"], figures["script"], figures["wakeups"]))


def idle_figures(url):
    print("== idle CPU, %% of one core over %.0f s: renderer, whole browser, the page's script;"
          " wake-ups a second" % IDLE_SECONDS)
    session = Session(url, probes=WAKE_UPS)
    session.load()
    session.browser.wait_until("window.eirTimers > 0", 30)
    time.sleep(3)  # the browser's own start settles first
    row("title (the marker blinks)", session.idle())
    session.key("Enter")
    session.wait_for_sound_to_end()
    row("a game, waiting for a move (cursor)", session.idle())
    play_to_the_result(session)
    session.wait_for_sound_to_end()
    row("after a result, waiting for a key", session.idle())
    session.key("a")
    time.sleep(0.3)
    session.key("Down")
    session.wait_for_sound_to_end()
    session.key("Enter")
    time.sleep(1.5)
    session.wait_for_sound_to_end()
    row("the rules, waiting for a key", session.idle())
    session.load("data:text/html,<title>blank</title>")
    time.sleep(1)
    row("a blank page (the floor)", session.idle())
    session.load(BLINKING_CELL)
    time.sleep(1)
    row("a plain page drawing one cell", session.idle())
    session.close()


def cursor_move_figures(url, phone=False):
    """Cursor moves in a game, by keys or, on a phone, by taps on the keys
    on the screen: the handler of the key or the pointer to the picture it
    brings."""
    if phone:
        print("== a tap on a key on the screen to canvas, a phone in a game: the pointerdown"
              " to the picture it brings")
    else:
        print("== key to canvas in a game: the page's handler to the picture it brings")
    session = Session(url, phone=phone)
    press = session.press if phone else session.key
    session.load()
    browser = session.browser
    browser.wait_until("eirFirstFrame", 30)
    press("Enter")
    session.wait_for_sound_to_end()
    browser.evaluate("eirLatencies = []; eirLate = 0")
    for i in range(200):
        press("Right" if i % 2 == 0 else "Left")
        browser.wait_until("eirLatencies.length + eirLate >= %d" % (i + 1), 10, interval=0.005)
    latencies = browser.evaluate("eirLatencies")
    print("cursor moves: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms of the %d"
          " shown at once (goal: under 20 ms at the 99th); %d more came in the cursor's hidden"
          " phase and showed at its next turn" % (
              statistics.median(latencies), percentile(latencies, 99), max(latencies),
              len(latencies), browser.evaluate("eirLate")))
    session.close()


def idle_on_a_phone(pages):
    """The whole browser's idle CPU at the title and in a game, on a phone
    with the keys on the screen shown, for each page of `pages` (a label
    and a url) in turn, twice."""
    print("== idle CPU on a phone (touch, 390 x 844), %% of one core over %.0f s: renderer,"
          " whole browser, the page's script; wake-ups a second" % IDLE_SECONDS)
    for round_ in (1, 2):
        for label, url in pages:
            session = Session(url, probes=WAKE_UPS, phone=True)
            session.load()
            session.browser.wait_until("window.eirTimers > 0", 30)
            time.sleep(3)
            row("%s, title (%d)" % (label, round_), session.idle())
            session.key("Enter")
            session.wait_for_sound_to_end()
            row("%s, a game (%d)" % (label, round_), session.idle())
            session.close()


def play_to_the_result(session):
    """Takes cells in order until a result: a cell the computer took is
    refused (Enter on a taken cell is ignored)."""
    browser = session.browser
    for cell in range(64):
        if browser.evaluate("document.getElementById('screen').getContext('2d')"
                            ".getImageData(20, 150, 1, 1).data[0] === 170"):
            return  # the result box's red
        keys = ["Up"] * 7 + ["Left"] * 7 + ["Down"] * (cell // 8) + ["Right"] * (cell % 8)
        for key in keys + ["Enter"]:
            browser.key(key)
        time.sleep(0.05)


def sound_figures(url, busy):
    session = Session(url)
    session.load()
    browser = session.browser
    browser.wait_until("EirSound.graph().node !== null", 30)
    with open(os.path.join(HERE, "..", "tests", "web", "tap.js")) as tap:
        browser.evaluate(tap.read(), await_promise=True)
    rate = browser.evaluate("EirSound.graph().context.sampleRate")
    time.sleep(0.5)
    delays = []
    lengths = []
    for i in range(20):
        before = browser.evaluate("eirRuns.length")
        session.key("Down" if i % 2 == 0 else "Up")
        session.wait_for_sound_to_end()
        key_at = browser.evaluate("eirKeyTimes[eirKeyTimes.length - 1]")
        blocks = browser.evaluate("eirTapped(%d)" % before)
        for block in blocks:
            loud = [j for j, s in enumerate(block["samples"]) if abs(s) >= sound.AMPLITUDE / 2]
            if loud:
                delays.append(block["heardAt"] + loud[0] * 1000 / rate - key_at)
                break
        heard = sound.sounds(blocks, rate)
        lengths.extend(abs(h["ms"] - TICK_MS) for h in heard)
    session.key("Down")  # item 2, the rules
    session.wait_for_sound_to_end()
    gaps = []
    for _ in range(3):
        # Item 2 is selected after the moves: Enter unrolls the rules, any
        # key leaves them.
        before = browser.evaluate("eirRuns.length")
        session.key("Enter")
        time.sleep(1.2)
        session.wait_for_sound_to_end()
        heard = sound.sounds(browser.evaluate("eirTapped(%d)" % before), rate)
        gaps.append(len(heard) - 1)
        if len(heard) != 1:
            print("  the rules came as %s" % ", ".join(
                "%.1f ms at frame %d" % (h["ms"], h["frame"]) for h in heard))
        lengths.append(abs(sum(h["ms"] for h in heard) - 18 * TICK_MS) if len(heard) == 1 else 99)
        session.key("a")
        time.sleep(0.3)
    session.close()
    print("%-16s key to the first sample heard: median %.1f ms, 99th percentile %.1f ms"
          " (goal: under 100 ms); gaps in the rules: %s (goal: 0); largest difference of a sound"
          " from its ticks: %.2f ms (goal: within 1 ms)" % (
              "every core busy:" if busy else "quiet:", statistics.median(delays),
              percentile(delays, 99), ", ".join(str(g) for g in gaps), max(lengths)))


def busy_cores():
    pids = []
    for _ in range(os.cpu_count() or 1):
        pid = os.fork()
        if pid == 0:
            while True:
                pass
        pids.append(pid)
    return pids


def main():
    server = PageServer(PAGE)
    before = PageServer(BEFORE) if BEFORE else None
    try:
        sizes(PAGE, "this build")
        if before:
            sizes(BEFORE, "the build before")
        first_frames(server.url, "this build")
        if before:
            first_frames(before.url, "the build before")
        one_file_from_the_disk()
        offline_reloads()
        cursor_move_figures(server.url)
        cursor_move_figures(server.url, phone=True)
        idle_on_a_phone([("this build", server.url)] +
                        ([("the build before", before.url)] if before else []))
        idle_figures(server.url)
        print("== the sound, as a tap on the page's graph hears it")
        sound_figures(server.url, busy=False)
        pids = busy_cores()
        try:
            sound_figures(server.url, busy=True)
        finally:
            for pid in pids:
                os.kill(pid, 9)
                os.waitpid(pid, 0)
    finally:
        server.close()
        if before:
            before.close()


if __name__ == "__main__":
    main()
