"""The game's page (the web preset's index.html, .js and .wasm, and the
same page in one file opened from the disk) in headless Chromium: the
title, the rules fully unrolled, a game to its result and the exit item,
each compared dot by dot with the hand-written golden screens as the
native renderer draws them; a key typed during the rules kept; the sound
as a tap on the page's graph records it; the wake-ups of an idle page;
the Break; what a screen reader reads; a phone's keys on the screen and
taps; the served page kept for playing offline.

    browser_test.py PAGE_FOLDER GOLDEN_DOTS_TOOL FONT.psf

What holds however slow the machine is, is asserted; times are the
benchmark's (bench/browser_bench.py)."""

import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import canvas  # noqa: E402
import sound  # noqa: E402
from browser import Browser, PageServer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TICK_MS = 1000 / 18.2
# The text mode's frame clock: blinking characters turn every 16 frames of
# 70 Hz, the cursor every 8.
TEXT_TURN_MS = 16 * 1000 / 70
CURSOR_TURN_MS = 8 * 1000 / 70

# Counts the page's timer callbacks that run (its wake-ups) and the
# pictures it puts on the canvas, from before its own script starts.
COUNTERS = """
window.eirCounts = { timers: 0, puts: 0, late: 0 };
const eirSetTimeout = window.setTimeout;
window.setTimeout = function (callback, ms, ...rest) {
  const due = performance.now() + (ms || 0);
  return eirSetTimeout(function (...args) {
    eirCounts.timers++;
    eirCounts.late = Math.max(eirCounts.late, performance.now() - due);
    return callback(...args);
  }, ms, ...rest);
};
const eirPut = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  eirCounts.puts++;
  return eirPut.apply(this, args);
};
"""

# Holds back every start of the page's audio (AudioContext.resume) by the
# given milliseconds, as a slow sound device or a busy browser does, and
# counts the starts still on their way.
SLOW_START = """
window.eirStarting = 0;
const eirResume = AudioContext.prototype.resume;
AudioContext.prototype.resume = function () {
  eirStarting++;
  return new Promise((done) => setTimeout(done, %d))
      .then(() => eirResume.call(this))
      .finally(() => { eirStarting--; });
};
"""

PAGE = FONT = GOLDEN = None
THREE_FILES = ("index.html", "eight-in-a-row-web.js", "eight-in-a-row-web.wasm")


def load_goldens(tool):
    with tempfile.TemporaryDirectory(prefix="eir-golden-dots-") as folder:
        if os.spawnv(os.P_WAIT, tool, [tool, folder]) != 0:
            raise RuntimeError("the golden dots were not drawn")
        goldens = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as file:
                goldens[name[:-len(".dots")]] = file.read()
        return goldens


def phases(name):
    return [GOLDEN[name], GOLDEN[name + ".hidden"]]


def cell_position(row, column):
    return 2 * row + 3, 2 * column + 16


class PageCase(unittest.TestCase):
    """A page of the game open in a headless Chromium of its own: what it
    shows and what it sounds."""

    @classmethod
    def open(cls, url):
        cls.browser = Browser(url)
        cls.browser.before_load(COUNTERS)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.load_page()

    def load_page(self):
        self.browser.load()
        self.assertTrue(self.browser.wait_until("EirSound.graph().node !== null", 60),
                        "the page's sound never started")
        with open(os.path.join(HERE, "tap.js")) as tap:
            self.assertTrue(self.browser.evaluate(tap.read(), await_promise=True))

    # --- what the page shows ---------------------------------------------
    def canvas(self):
        return canvas.Canvas(self.browser.canvas_colours(canvas.PALETTE))

    def wait_for_screen(self, goldens, seconds=60, **where):
        deadline = time.monotonic() + seconds
        while True:
            shown = self.canvas()
            wrong = canvas.matches_either_phase(shown, goldens, **where)
            if not wrong or time.monotonic() > deadline:
                return wrong, shown
            time.sleep(0.1)

    def assert_screen(self, name, **where):
        wrong, shown = self.wait_for_screen(phases(name), **where)
        self.assertEqual(wrong, [], "%s: %d cells differ, the first %s; the page shows:\n%s" % (
            name, len(wrong), wrong[:6], self.text(shown)))

    def text(self, shown):
        return "\n".join(FONT.text(shown, row) for row in range(1, 26))

    def wait_for_text(self, needle, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if needle in self.text(self.canvas()):
                return True
            time.sleep(0.1)
        return False

    # --- what it sounds --------------------------------------------------
    def sounds(self):
        rate = self.browser.evaluate("EirSound.graph().context.sampleRate")
        return sound.sounds(self.browser.evaluate("eirTapped()"), rate)

    def sounds_as_they_come(self, seconds):
        """The sounds heard, again each time the tap has handed over another
        (it does once a sound has ended), until the time is up. Only the
        cheap question meanwhile: reading the sounds takes the page's thread
        tens of milliseconds, which would hand a tone still to come over
        late."""
        deadline = time.monotonic() + seconds
        runs = None
        while True:
            count = self.browser.evaluate("eirRuns.length")
            if count != runs:
                runs = count
                yield self.sounds() if count else []
            if time.monotonic() > deadline:
                return
            time.sleep(0.1)

    def wait_for_sounds(self, count, seconds=60):
        """The sounds heard, once there are `count` (or the time is up)."""
        heard = []
        for heard in self.sounds_as_they_come(seconds):
            if len(heard) >= count:
                break
        return heard

    def assert_tone(self, heard, hz, ticks):
        self.assertEqual(len(heard["tones"]), 1, heard)
        self.assertAlmostEqual(heard["tones"][0][0], hz, delta=1, msg=heard)
        self.assertAlmostEqual(heard["ms"], ticks * TICK_MS, delta=1, msg=heard)

    def late_ms(self):
        """How late the page's latest timer ran since the last asking."""
        return self.browser.evaluate("(() => { const l = eirCounts.late; eirCounts.late = 0;"
                                     " return l; })()")

    def wait_for_sound_ms(self, after, ms, seconds=60):
        """The sounds after the first `after`, once they add up to `ms` (or
        the time is up)."""
        heard = []
        for heard in self.sounds_as_they_come(seconds):
            heard = heard[after:]
            if sum(h["ms"] for h in heard) >= ms - 2:
                break
        return heard

    def wait_for_sounds_to_rest(self, after, seconds=60):
        """The sounds after the first `after`, once no more have come over
        two askings a while apart: a sound still to be handed over, or one
        cut when the page hid that was followed by none yet, is not taken
        for the last."""
        deadline = time.monotonic() + seconds
        runs, heard = None, []
        while time.monotonic() < deadline:
            count = self.browser.evaluate("eirRuns.length")
            if count == runs and heard:
                return heard
            if count != runs:
                runs = count
                heard = self.sounds()[after:]
            time.sleep(0.3)
        return heard

    def wait_for_sound_to_rest_after_a_slow_start(self, after):
        """The sounds after the first `after`, once the sound has started (a
        start held back counts), every start held back has been made and the
        page's sound has rested again."""
        self.assertTrue(self.browser.wait_until(
            "eirStarting > 0 || EirSound.graph().context.state === 'running'", 60),
            "the sound never started")
        self.assertTrue(self.browser.wait_until(
            "eirStarting === 0 && EirSound.graph().context.state === 'suspended'", 60),
            "the sound never rested")
        return self.wait_for_sounds_to_rest(after) if len(self.sounds()) > after else []

    def assert_farewell(self, farewell, late_ms):
        for beep, hz in zip(farewell, (100, 100, 60)):
            self.assert_tone(beep, hz, 1)
        self.assertEqual(len(farewell), 3, farewell)
        rate = self.browser.evaluate("EirSound.graph().context.sampleRate")
        for before, after in zip(farewell, farewell[1:]):
            gap_ms = (after["frame"] - before["frame"]) * 1000 / rate - before["ms"]
            # A tick of silence; longer only where a machine too busy handed
            # the next beep over late.
            self.assertGreater(gap_ms, TICK_MS - 1, farewell)
            if gap_ms > TICK_MS + 1:
                print("\na farewell beep came %.1f ms late (the page's timers ran up to %.0f ms"
                      " late)" % (gap_ms - TICK_MS, late_ms), file=sys.stderr)

    def assert_rules_sound(self, run, late_ms):
        """50 Hz for 2 ticks, then 40 Hz for a tick for each of the 16 lines,
        every tone whole: one sound, on a machine that gives the page its
        time. One too busy to bring the game to its next tone within a tick
        of the last (it is handed over while the one before sounds), or to
        hand it to the worklet before the one before has played, breaks it
        between two tones, never inside one (how often is the benchmark's
        to say, with every core busy)."""
        self.assertTrue(run, "no sound of the rules")
        # A millisecond for each piece: each one's edges are read to a sample
        # or so.
        self.assertAlmostEqual(sum(h["ms"] for h in run), 18 * TICK_MS, delta=len(run), msg=run)
        for piece in run:
            ticks = round(piece["ms"] / TICK_MS)
            self.assertAlmostEqual(piece["ms"], ticks * TICK_MS, delta=1,
                                   msg="the rules broke inside a tone: %s" % run)
        first, last = run[0]["tones"][0], run[-1]["tones"][-1]
        self.assertAlmostEqual(first[0], 50, delta=1, msg=run)
        self.assertAlmostEqual(last[0], 40, delta=1, msg=run)
        # Where the tone changes shows to within a half period of 40 Hz.
        self.assertAlmostEqual(first[1], 2 * TICK_MS, delta=12.5, msg=run)
        if len(run) > 1:
            rate = self.browser.evaluate("EirSound.graph().context.sampleRate")
            ran_out = self.browser.evaluate("eirRanOut")
            # A piece's last loud sample is where the samples ran out, and
            # half the worklet's fade.
            dry = sum(any(abs(p["frame"] + p["ms"] * rate / 1000 - frame) <= 2 * rate / 1000
                          for frame in ran_out) for p in run[:-1])
            print("\nthe machine was too busy for the rules to come as one sound (%d pieces;"
                  " %d breaks where the page had played all it held, %d where the game came"
                  " to its next tone late; the page's timers ran up to %.0f ms late)" % (
                      len(run), dry, len(run) - 1 - dry, late_ms), file=sys.stderr)

    # --- wake-ups ----------------------------------------------------------
    def wake_ups_over(self, seconds):
        before = self.browser.evaluate("JSON.stringify(eirCounts)")
        time.sleep(seconds)
        after = self.browser.evaluate("JSON.stringify(eirCounts)")
        before, after = json.loads(before), json.loads(after)
        return after["timers"] - before["timers"], after["puts"] - before["puts"]

    def wait_for_rest_of_sound(self):
        # Once the sound has ended, the page's context rests, and the sound
        # sets no more timers of its own.
        self.assertTrue(self.browser.wait_until(
            "EirSound.graph().context.state === 'suspended'", 60), "the sound never rested")

    def assert_blinks_at_most_at(self, turn_ms, rows_blinking, seconds=2):
        self.wait_for_rest_of_sound()
        timers, puts = self.wake_ups_over(seconds)
        turns = seconds * 1000 / turn_ms
        # A slow machine wakes less often, never more; each turn puts one
        # rectangle for each row that blinks.
        self.assertGreaterEqual(timers, 1)
        self.assertLessEqual(timers, turns + 2)
        self.assertLessEqual(puts, rows_blinking * (turns + 2))

    def assert_idle(self, seconds=1.5):
        self.wait_for_rest_of_sound()
        # A wake-up already on its way may still come, on a slow machine
        # late; after it the page must rest.
        counts = self.wake_ups_over(seconds)
        if counts != (0, 0):
            counts = self.wake_ups_over(seconds)
        self.assertEqual(counts, (0, 0))

    # --- a whole game --------------------------------------------------------
    def check_a_game_to_its_result(self):
        self.assert_screen("title_screen")
        self.browser.key("Enter")
        self.assert_screen("game_screen", rows=range(1, 25), cursor=(5, 18, 11))
        self.assert_blinks_at_most_at(CURSOR_TURN_MS, rows_blinking=1)
        self.play_to_the_result()
        # The box beside the board, whichever message it holds; the board's
        # cells hold the game's marks.
        wrong = min((canvas.matches_either_phase(self.canvas(), phases("result_" + outcome),
                                                 rows=range(9, 16), columns=range(1, 18))
                     for outcome in ("x_mated", "o_mated", "x_wins", "o_wins", "draw")), key=len)
        self.assertEqual(wrong, [], "result box:\n" + self.text(self.canvas()))
        heard = self.wait_for_sounds(2)
        self.assertEqual(len(heard), 2, heard)
        self.assert_tone(heard[0], 80, 2)
        self.assert_tone(heard[1], 150, 2)
        self.assert_idle()

    def play_to_the_result(self):
        blank = canvas.cell_of(GOLDEN["game_screen"], 5, 18)
        for _ in range(40):
            shown = self.canvas()
            if shown.cell_dots(10, 2) == canvas.cell_of(GOLDEN["result_o_mated"], 10, 2):
                return
            empty = [(r, c) for r in range(1, 9) for c in range(1, 9)
                     if shown.cell_dots(*cell_position(r, c)) in (blank, [[11] * 18] * 16)]
            self.assertTrue(empty, "no empty cell and no result:\n" + self.text(shown))
            row, column = empty[0]
            for key in ["Up"] * 7 + ["Left"] * 7 + ["Down"] * (row - 1) + ["Right"] * (column - 1):
                self.browser.key(key)
            self.browser.key("Enter")
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                shown = self.canvas()
                if shown.cell_dots(*cell_position(row, column)) not in (blank, [[11] * 18] * 16):
                    break
                time.sleep(0.05)
        self.fail("no result after 40 moves")


class ServedPage(PageCase):
    """A page of the game whose folder is served as any static web host
    serves it."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(PAGE)
        cls.open(cls.server.url)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.close()


class GamePage(ServedPage):
    """The page's three files, served."""

    # --- the tests ---------------------------------------------------------
    def test_the_title_blinks_its_marker_and_nothing_else_wakes_the_page(self):
        self.assert_screen("title_screen")
        # The marker and the blinking blanks that cleared it from item 2.
        self.assert_blinks_at_most_at(TEXT_TURN_MS, rows_blinking=2)

    def test_the_rules_unroll_whole_and_a_key_typed_meanwhile_is_kept(self):
        self.assert_screen("title_screen")
        self.browser.key("Down")
        self.wait_for_sounds(1)
        self.assert_tone(self.sounds()[0], 40, 1)
        self.late_ms()
        self.browser.key("Enter")
        # Typed while the rules unroll: the menu reads it once they are left,
        # and shows them again.
        self.browser.key("Enter")
        self.assert_rules_sound(self.wait_for_sound_ms(1, 18 * TICK_MS), self.late_ms())
        self.assert_screen("info_screen", rows=range(1, 25))
        self.assert_idle()

        before = len(self.sounds())
        self.late_ms()
        self.browser.key("a")
        again = self.wait_for_sound_ms(before, 18 * TICK_MS)
        self.assertTrue(again, "the Enter typed during the rules was lost")
        self.assert_rules_sound(again, self.late_ms())
        self.assert_screen("info_screen", rows=range(1, 25))

    def test_a_game_runs_to_its_result(self):
        self.check_a_game_to_its_result()

    def test_the_exit_item_says_farewell_and_the_page_offers_a_new_game(self):
        self.assert_screen("title_screen")
        for key, sounds_by_then in (("Down", 1), ("Down", 2), ("Enter", 5)):
            self.late_ms()
            self.browser.key(key)
            self.wait_for_sounds(sounds_by_then)
        late_ms = self.late_ms()
        self.assertTrue(self.browser.wait_until("!document.getElementById('ended').hidden", 60),
                        "the page did not say that the game ended")
        heard = self.wait_for_sounds(5)
        self.assertEqual(len(heard), 5, heard)
        for moved in heard[:2]:
            self.assert_tone(moved, 40, 1)
        self.assert_farewell(heard[2:], late_ms)
        self.browser.key("Enter")
        self.browser.wait_for_event("Page.loadEventFired")
        self.assert_screen("title_screen")

    def test_a_slow_start_of_the_sound_delays_the_tones_and_loses_none(self):
        # Each group of keys starts the sound afresh, once the one before has
        # been heard and the sound has rested.
        groups = [
            (["Down"], "menu"),  # item 2
            (["Enter", "Enter"], "rules"),  # and an Enter typed while they unroll
            (["a"], "rules"),  # leaves them, and the Enter shows them again
            (["b"], None),  # leaves them again; the menu reads a and b, and waits
            (["Up"], "menu"), (["Down"], "menu"), (["Down"], "menu"),  # to item 3
            (["Enter"], "farewell"),
        ]
        for hold_ms in (150, 400):
            with self.subTest(start_held_back_ms=hold_ms):
                script = self.browser.before_load(SLOW_START % hold_ms)
                try:
                    self.load_page()
                    self.assert_screen("title_screen")
                    heard = []
                    self.late_ms()
                    for keys, kind in groups:
                        before = len(self.sounds())
                        for key in keys:
                            self.browser.key(key)
                        heard.append(self.wait_for_sound_to_rest_after_a_slow_start(before)
                                     if kind else [])
                    late_ms = self.late_ms()
                    self.assertTrue(self.browser.evaluate(
                        "!document.getElementById('ended').hidden"), "the game did not end")
                finally:
                    self.browser.forget_before_load(script)
                described = "\n".join("%s: %s" % (" ".join(keys), [
                    (h["tones"], round(h["ms"], 1)) for h in group])
                    for (keys, _), group in zip(groups, heard))
                with self.subTest(heard=described):
                    for (_, kind), group in zip(groups, heard):
                        if kind == "menu":
                            self.assertEqual(len(group), 1, group)
                            self.assert_tone(group[0], 40, 1)
                        elif kind == "rules":
                            self.assert_rules_sound(group, late_ms)
                        elif kind == "farewell":
                            self.assert_farewell(group, late_ms)
                        else:
                            self.assertEqual(group, [])

    def test_the_break_stops_the_game_at_its_next_tone(self):
        self.assert_screen("title_screen")
        self.browser.key("c", modifiers=("Ctrl",))
        self.browser.key("Down")
        self.assertTrue(self.wait_for_text("*Break*"), self.text(self.canvas()))
        self.assertTrue(self.wait_for_text("Hit any key to return to system"))
        self.assertEqual(self.sounds(), [])
        self.assertFalse(self.browser.evaluate("!document.getElementById('ended').hidden"))
        self.browser.key("a")
        self.assertTrue(self.browser.wait_until("!document.getElementById('ended').hidden", 60))

    def test_a_hidden_page_holds_still_and_shown_again_goes_on_where_it_was(self):
        self.assert_screen("title_screen")
        self.browser.key("Down")
        self.wait_for_sounds(1)
        puts = self.browser.evaluate("eirCounts.puts")
        self.browser.key("Enter")
        self.assertTrue(self.browser.wait_until("eirCounts.puts > %d" % puts, 60),
                        "the rules did not begin")
        other = self.browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        try:
            self.assertTrue(self.browser.wait_until("document.hidden", 10))
            self.assert_idle()
            self.assertEqual(self.browser.evaluate("EirSound.graph().context.state"), "suspended")
        finally:
            self.browser.call("Target.closeTarget", {"targetId": other})
            self.browser.call("Target.activateTarget", {"targetId": self.browser.target})
        self.assertTrue(self.browser.wait_until("!document.hidden", 10))
        # The rules unroll on from the line they had reached, with the tones
        # of the lines still to come, whole; what sounded when the page hid
        # was dropped.
        self.assert_screen("info_screen", rows=range(1, 25))
        heard = self.wait_for_sounds_to_rest(1)
        self.assertTrue(heard, "no sound once the page was shown again")
        rest = heard[-1]
        self.assertTrue(rest["tones"], heard)
        self.assertAlmostEqual(rest["tones"][-1][0], 40, delta=1, msg=heard)
        lines = round(rest["ms"] / TICK_MS)
        self.assertTrue(1 <= lines <= 16, heard)
        self.assertAlmostEqual(rest["ms"], lines * TICK_MS, delta=1, msg=heard)

    def test_keys_the_game_reads_never_reach_the_browser_and_its_own_shortcuts_do(self):
        self.assert_screen("title_screen")
        # Heard after the page's own handler.
        self.browser.evaluate("""window.eirPrevented = {};
            window.addEventListener('keydown', (e) => {
              eirPrevented[(e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + e.code] =
                  e.defaultPrevented;
            })""")
        presses = [("Up", ()), ("Down", ()), ("Left", ()), ("Right", ()), ("Esc", ()), ("q", ("Alt",)),
                   ("Left", ("Alt",)), ("Up", ("Ctrl",)), ("r", ("Ctrl",)), ("w", ("Ctrl",))]
        for name, modifiers in presses:
            self.browser.key(name, modifiers)
        self.browser.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", "code": "F1", "key": "F1",
                                                     "windowsVirtualKeyCode": 112}, session=True)
        self.browser.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", "code": "F11",
                                                     "key": "F11", "windowsVirtualKeyCode": 122},
                          session=True)
        prevented = self.browser.evaluate("eirPrevented")
        self.assertEqual(prevented, {
            "ArrowUp": True, "ArrowDown": True, "ArrowLeft": True, "ArrowRight": True,
            "Escape": True, "Alt+KeyQ": True, "Alt+ArrowLeft": True, "Ctrl+ArrowUp": True,
            "F1": True, "Ctrl+KeyR": False, "Ctrl+KeyW": False, "F11": False})
        self.assertTrue(self.browser.evaluate(
            "document.activeElement === document.getElementById('screen-box')"))

    def test_tab_reaches_how_to_play_whose_keys_are_its_own_and_esc_comes_back(self):
        self.assert_screen("title_screen")
        active = "document.activeElement.id || document.activeElement.tagName"
        self.browser.key("a", modifiers=("Ctrl",))
        self.assertEqual(self.browser.evaluate("getSelection().toString()"), "")
        self.browser.key("Tab")
        self.assertTrue(self.browser.wait_until(active + " === 'SUMMARY'", 10),
                        self.browser.evaluate(active))
        self.browser.key("Enter")
        self.assertTrue(self.browser.wait_until("document.getElementById('help').open", 10))
        # Those keys were the help's: the game's menu did not move or choose.
        self.browser.key("Down")
        self.assert_screen("title_screen")
        self.browser.key("Esc")
        self.assertTrue(self.browser.wait_until(
            "!document.getElementById('help').open && %s === 'screen-box'" % active, 10))
        self.browser.key("Down")
        self.wait_for_sounds(1)
        self.assert_tone(self.sounds()[0], 40, 1)

    # --- what a screen reader reads -------------------------------------------
    def accessible_nodes(self):
        """The page's accessibility tree as Chromium gives it to a screen
        reader: the nodes not ignored, by id."""
        self.browser.call("Accessibility.enable", session=True)
        nodes = self.browser.call("Accessibility.getFullAXTree", session=True)["nodes"]
        return {node["nodeId"]: node for node in nodes if not node.get("ignored")}

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value")

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value")

    @staticmethod
    def selected(node):
        return any(p["name"] == "selected" and p["value"].get("value")
                   for p in node.get("properties", []))

    def said(self, nodes, node):
        """The text under a node, as its static texts read."""
        if self.role(node) == "StaticText":
            return self.name(node)
        return "".join(self.said(nodes, nodes[child]) for child in node.get("childIds", [])
                       if child in nodes)

    def wait_for_tree(self, check, seconds=60):
        """The nodes, once `check` of them holds (or the time is up)."""
        deadline = time.monotonic() + seconds
        while True:
            nodes = self.accessible_nodes()
            if check(nodes) or time.monotonic() > deadline:
                return nodes
            time.sleep(0.1)

    def of_role(self, nodes, role):
        return [node for node in nodes.values() if self.role(node) == role]

    def status(self, nodes):
        regions = self.of_role(nodes, "status")
        self.assertEqual(len(regions), 1)
        return self.said(nodes, regions[0])

    def rules(self, nodes):
        return "".join(self.said(nodes, node) for node in self.of_role(nodes, "document")
                       if self.name(node) == "ИНФОРМАЦИЯ (information)")

    def selected_names(self, nodes, role):
        return [self.name(node) for node in self.of_role(nodes, role) if self.selected(node)]

    def test_a_screen_reader_reads_the_menu_the_board_and_the_result(self):
        self.assert_screen("title_screen")
        nodes = self.wait_for_tree(lambda n: self.of_role(n, "option"))
        self.assertEqual([self.name(n) for n in self.of_role(nodes, "option")],
                         ["ИГРА", "ИНФОРМАЦИЯ", "ВЫХОД"])
        self.assertEqual(self.selected_names(nodes, "option"), ["ИГРА"])
        self.assertEqual(len(self.of_role(nodes, "listbox")), 1)
        # While the marker blinks (some turns, each put on the canvas),
        # nothing of it changes.
        self.browser.evaluate("""window.eirMutations = 0;
            new MutationObserver((m) => { eirMutations += m.length; }).observe(
                document.getElementById('screen-box'),
                { subtree: true, childList: true, attributes: true, characterData: true })""")
        puts = self.browser.evaluate("eirCounts.puts")
        self.assertTrue(self.browser.wait_until("eirCounts.puts >= %d" % (puts + 4), 60),
                        "the marker did not blink")
        self.assertEqual(self.browser.evaluate("eirMutations"), 0)

        self.browser.key("Down")
        nodes = self.wait_for_tree(
            lambda n: self.selected_names(n, "option") == ["ИНФОРМАЦИЯ"])
        self.assertEqual(self.selected_names(nodes, "option"), ["ИНФОРМАЦИЯ"])
        # The rules as their paragraphs, each in Russian, then in English.
        self.browser.key("Enter")
        nodes = self.wait_for_tree(lambda n: "Made by its developers." in self.rules(n))
        self.assertIn("ИГРА 'ВОСЕМЬ-В-РЯДУ'The game 'Eight-in-a-row'Правила этой игры ничем",
                      self.rules(nodes))
        # Up leaves them once they wait for a key (the move's tick and their
        # own 18 heard), and the menu reads it.
        self.wait_for_sound_ms(0, 19 * TICK_MS)
        self.browser.key("Up")
        self.browser.key("Enter")
        nodes = self.wait_for_tree(lambda n: len(self.of_role(n, "gridcell")) == 64)
        self.assertEqual(len(self.of_role(nodes, "grid")), 1)
        self.assertEqual([len(self.of_role({c: nodes[c] for c in row.get("childIds", [])},
                                           "gridcell"))
                          for row in self.of_role(nodes, "row")], [8] * 8)
        self.assertIn("empty, row 4, column 5", [self.name(n) for n in self.of_role(nodes, "gridcell")])
        self.assertEqual(self.selected_names(nodes, "gridcell"), ["empty, row 1, column 1"])
        self.assertEqual(self.status(nodes),
                         "ВАШ ХОД (your move). X: 0, O: 0 (the scores of X and of O).")

        self.browser.key("Enter")
        nodes = self.wait_for_tree(lambda n: "O at row" in self.status(n))
        answer = [self.name(n) for n in self.of_role(nodes, "gridcell") if self.name(n)[0] == "O"]
        self.assertEqual(len(answer), 1, answer)
        self.assertIn("X, row 1, column 1", [self.name(n) for n in self.of_role(nodes, "gridcell")])
        where = answer[0][len("O, "):]
        self.assertEqual(self.status(nodes),
                         "X at row 1, column 1. O at %s. ВАШ ХОД (your move). X: 0, O: 0 (the "
                         "scores of X and of O)." % where)
        self.assertEqual(self.selected_names(nodes, "gridcell"), [answer[0]])

        self.play_to_the_result()
        nodes = self.wait_for_tree(lambda n: "(mate to" in self.status(n))
        self.assertRegex(self.status(nodes),
                         r"МАТ О-ку ! \(mate to the O player: your point\)\. X: 1, O: 0 |"
                         r"МАТ Х-ку ! \(mate to the X player: the computer's point\)\. X: 0, O: 1 ")
        self.assertEqual(self.selected_names(nodes, "gridcell"), [])

    def test_the_canvas_fills_the_largest_four_by_three_frame_of_the_window(self):
        self.assert_screen("title_screen")
        box = self.browser.evaluate("""(() => {
            const s = document.getElementById('screen'), b = document.getElementById('screen-box');
            const r = s.getBoundingClientRect(), o = b.getBoundingClientRect();
            return [r.left - o.left, r.top - o.top, r.width, r.height, o.width, o.height,
                    getComputedStyle(s).imageRendering];
        })()""")
        left, top, width, height, box_width, box_height, rendering = box
        self.assertEqual(rendering, "pixelated")
        self.assertAlmostEqual(width / height, 4 / 3, delta=0.01)
        self.assertTrue(abs(width - box_width) < 2 or abs(height - box_height) < 2, box)
        self.assertAlmostEqual(left, (box_width - width) / 2, delta=1)
        self.assertAlmostEqual(top, (box_height - height) / 2, delta=1)


class PhonePage(ServedPage):
    """The served page on a phone: touch, no keyboard, portrait and
    landscape."""

    PORTRAIT, LANDSCAPE = (390, 844), (844, 390)
    KEYS = ("Up", "Down", "Left", "Right", "Enter", "Esc")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                "maxTouchPoints": 5},
                         session=True)

    def setUp(self):
        self.turn(self.PORTRAIT)
        super().setUp()

    def turn(self, size):
        width, height = size
        self.browser.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if height > width
                                  else "landscapePrimary", "angle": 0 if height > width else 90},
        }, session=True)

    # --- touch ---------------------------------------------------------------
    def rect(self, selector):
        return self.browser.evaluate("""(() => {
            const r = document.querySelector(%s).getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        })()""" % json.dumps(selector))

    def touch(self, x, y):
        self.browser.call("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x, "y": y}]}, session=True)
        self.browser.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []},
                          session=True)

    def press(self, label):
        left, top, width, height = self.rect('#keys button[aria-label="%s"]' % label)
        self.touch(left + width / 2, top + height / 2)

    def tap_cell(self, row, column):
        """A tap on the middle of a cell of the text screen."""
        left, top, width, height = self.rect("#screen")
        self.touch(left + (column - 0.5) * width / 40, top + (row - 0.5) * height / 25)

    def code_at(self, row, column):
        return FONT.code_at(self.canvas(), row, column)

    def wait_for_code(self, row, column, code, seconds=60):
        deadline = time.monotonic() + seconds
        while self.code_at(row, column) != code:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    def marked_item(self):
        marked = [i for i in (1, 2, 3) if self.code_at(2 * i + 11, 13) == 17]
        return marked[0] if len(marked) == 1 else None

    def wait_for_marked_item(self, item, seconds=60):
        """Whether the marker stands on `item`, seen in its shown phase."""
        deadline = time.monotonic() + seconds
        while self.marked_item() != item:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)
        return True

    # --- the tests -----------------------------------------------------------
    def test_the_keys_stand_beside_the_four_by_three_picture_and_nothing_scrolls(self):
        for size in (self.PORTRAIT, self.LANDSCAPE):
            self.turn(size)
            self.assertTrue(self.browser.wait_until(
                "innerWidth === %d && innerHeight === %d" % size, 30), size)
            self.assert_screen("title_screen")
            left, top, width, height = self.rect("#screen")
            box = self.rect("#stage")
            self.assertAlmostEqual(width / height, 4 / 3, delta=0.01)
            for label in self.KEYS:
                key_left, key_top, key_width, key_height = self.rect(
                    '#keys button[aria-label="%s"]' % label)
                self.assertGreaterEqual(min(key_width, key_height), 44, (size, label))
                if size == self.PORTRAIT:
                    self.assertGreaterEqual(key_top, top + height, (size, label))
                else:
                    self.assertGreaterEqual(key_left, left + width, (size, label))
                self.assertLessEqual(key_left + key_width, size[0], (size, label))
                self.assertLessEqual(key_top + key_height, size[1], (size, label))
            if size == self.PORTRAIT:
                self.assertAlmostEqual(width, size[0], delta=1)
            else:
                self.assertAlmostEqual(height, box[3], delta=1)
            help_left, help_top, help_width, help_height = self.rect("#help summary")
            self.assertLessEqual(help_left + help_width, size[0], size)
            self.assertLessEqual(help_top + help_height, size[1], size)
            self.assertEqual(self.browser.evaluate(
                "[document.scrollingElement.scrollWidth <= innerWidth,"
                " document.scrollingElement.scrollHeight <= innerHeight]"), [True, True], size)
        # The help opens by touch, and closes again.
        self.touch(help_left + help_width / 2, help_top + help_height / 2)
        self.assertTrue(self.browser.wait_until("document.getElementById('help').open", 10))
        self.touch(help_left + help_width / 2, help_top + help_height / 2)
        self.assertTrue(self.browser.wait_until("!document.getElementById('help').open", 10))

    def test_every_screen_is_reached_and_left_by_the_keys_on_the_screen(self):
        self.assert_screen("title_screen")
        self.assertEqual(self.browser.evaluate(
            "[...document.querySelectorAll('#keys button')].map(b => b.getAttribute('aria-label'))"
            ".sort()"), sorted(self.KEYS))
        # The first press sounds, as the first key does.
        self.press("Down")
        self.assertTrue(self.wait_for_marked_item(2))
        self.assert_tone(self.wait_for_sounds(1)[0], 40, 1)
        self.press("Enter")
        self.assert_screen("info_screen", rows=range(1, 25))
        self.press("Esc")
        self.assertTrue(self.wait_for_marked_item(2))
        self.press("Up")
        self.assertTrue(self.wait_for_marked_item(1))
        self.press("Enter")
        self.assert_screen("game_screen", rows=range(1, 25), cursor=(5, 18, 11))
        for label in ("Right", "Down", "Left", "Down"):
            self.press(label)
        self.press("Enter")
        self.assertTrue(self.wait_for_code(*cell_position(3, 1), ord("X")))
        self.press("Esc")
        self.assertTrue(self.wait_for_marked_item(1))

    def test_taps_on_the_menu_and_the_board_play_a_game_to_its_result_and_back(self):
        self.assert_screen("title_screen")
        self.tap_cell(17, 20)
        self.assertTrue(self.wait_for_marked_item(3))
        # Two moves of the marker, and so two ticks of 40 Hz, from the first tap.
        heard = self.wait_for_sound_ms(0, 2 * TICK_MS)
        self.assertAlmostEqual(sum(h["ms"] for h in heard), 2 * TICK_MS, delta=len(heard), msg=heard)
        self.assertTrue(all(abs(tone[0] - 40) <= 1 for h in heard for tone in h["tones"]), heard)
        self.tap_cell(15, 20)
        self.assertTrue(self.wait_for_marked_item(2))
        self.tap_cell(15, 20)
        self.assert_screen("info_screen", rows=range(1, 25))
        # The last line shows while the game still waits for the tone
        # before its own, when a tap, which queues no key, is lost: the
        # move's tick and the rules' 18 heard, the game waits for the key.
        self.wait_for_sound_ms(len(heard), 19 * TICK_MS)
        # A tap anywhere leaves the rules, and leaves no key for the menu.
        self.tap_cell(3, 3)
        self.assertTrue(self.wait_for_marked_item(2))
        self.tap_cell(13, 16)
        self.assertTrue(self.wait_for_marked_item(1))
        self.tap_cell(13, 16)
        self.assert_screen("game_screen", rows=range(1, 25), cursor=(5, 18, 11))
        box = canvas.cell_of(GOLDEN["result_o_mated"], 10, 2)
        for _ in range(40):
            shown = self.canvas()
            if shown.cell_dots(10, 2) == box:
                break
            # An empty cell, or the block cursor in an empty cell's colour.
            blank = canvas.cell_of(GOLDEN["game_screen"], 5, 18)
            empty = [(r, c) for r in range(1, 9) for c in range(1, 9)
                     if shown.cell_dots(*cell_position(r, c)) in (blank, [[11] * 18] * 16)]
            self.assertTrue(empty, "no empty cell and no result:\n" + self.text(shown))
            row, column = empty[-1]
            # The first tap takes the cursor there, the second puts the X.
            self.tap_cell(*cell_position(row, column))
            self.assertTrue(self.browser.wait_until(
                "document.getElementById('screen-box').getAttribute('aria-activedescendant')"
                " === 'eir-cell-%d-%d'" % (row, column), 60),
                "%s:\n%s\n%s" % ((row, column), self.text(self.canvas()), self.browser.evaluate(
                    "document.getElementById('status').textContent")))
            self.tap_cell(*cell_position(row, column))
            self.assertTrue(self.wait_for_code(*cell_position(row, column), ord("X")))
            # Then the computer's answer, which takes the cursor, or the result.
            self.assertTrue(self.browser.wait_until("""(() => {
                const cell = document.getElementById('screen-box')
                    .getAttribute('aria-activedescendant');
                return (cell !== null && cell !== 'eir-cell-%d-%d') ||
                    /\\((mate|victory|a draw)/.test(document.getElementById('status').textContent);
            })()""" % (row, column), 60), self.text(self.canvas()))
        self.assertEqual(self.canvas().cell_dots(10, 2), box, "no result:\n" + self.text(self.canvas()))
        self.tap_cell(1, 1)
        self.assertTrue(self.wait_for_marked_item(1))
        self.assert_screen("title_screen")


class InstalledAndOffline(ServedPage):
    """The served page, kept by its service worker: a browser may install
    it, and it plays again once the server has gone."""

    def test_served_once_it_asks_for_its_own_files_alone_and_plays_again_offline(self):
        self.assert_screen("title_screen")
        self.assertTrue(self.browser.wait_until("navigator.serviceWorker.controller !== null", 60),
                        "no service worker took the page")
        kept = self.browser.evaluate("""caches.keys().then((names) => Promise.all(names.map(
            (name) => caches.open(name).then((cache) => cache.keys()).then(
                (requests) => [name, requests.map((r) => new URL(r.url).pathname)]))))""",
                                     await_promise=True)
        self.assertEqual(len(kept), 1, kept)
        self.assertRegex(kept[0][0], "^eight-in-a-row-[0-9a-f]{16}$")
        self.assertEqual(sorted(kept[0][1]), sorted(
            ["/", "/index.html", "/eight-in-a-row-web.js", "/eight-in-a-row-web.wasm",
             "/eight-in-a-row.webmanifest", "/favicon.png", "/icon-192.png", "/icon-512.png"]))
        manifest = self.browser.call("Page.getAppManifest", session=True)
        self.assertEqual(manifest["errors"], [])
        self.assertEqual(self.browser.call("Page.getInstallabilityErrors", session=True)[
            "installabilityErrors"], [])
        # Nothing but its own files, every one of them there: no favicon.ico.
        self.assertEqual([request for request in self.server.requests if request[1] >= 400], [])
        self.assertNotIn("/favicon.ico", [path for path, _ in self.server.requests])

        self.server.close()
        self.browser.load()
        self.assertTrue(self.browser.wait_until("EirSound.graph().node !== null", 60))
        with open(os.path.join(HERE, "tap.js")) as tap:
            self.assertTrue(self.browser.evaluate(tap.read(), await_promise=True))
        self.assert_screen("title_screen")
        self.browser.key("Down")
        self.assert_tone(self.wait_for_sounds(1)[0], 40, 1)
        self.browser.key("Enter")
        self.assert_screen("info_screen", rows=range(1, 25))

    def test_a_new_build_replaces_what_was_kept(self):
        """A copy of the folder served and kept, then changed as a new build
        changes it: the page's text and its worker's cache name."""
        with tempfile.TemporaryDirectory(prefix="eir-new-build-") as folder:
            for name in os.listdir(PAGE):
                shutil.copy(os.path.join(PAGE, name), folder)
            server = PageServer(folder)
            try:
                self.browser.url = server.url
                self.browser.load()
                self.assertTrue(self.browser.wait_until(
                    "navigator.serviceWorker.controller !== null", 60))
                for name, old, new in (("index.html", "How to play", "How to play anew"),
                                       ("service-worker.js", "eight-in-a-row-",
                                        "eight-in-a-row-new-")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as file:
                        text = file.read()
                    with open(path, "w", encoding="utf-8") as file:
                        file.write(text.replace(old, new, 1))
                    # Later than the copy by whole seconds, which is what a
                    # server's Last-Modified tells.
                    later = os.stat(path).st_mtime + 10
                    os.utime(path, (later, later))
                # The next load still shows what was kept, and meanwhile the new
                # build's worker takes over; the load after it shows the new build.
                self.browser.load()
                self.assertTrue(self.browser.wait_until("""caches.keys().then((names) =>
                    names.length === 1 && names[0].startsWith('eight-in-a-row-new-'))""",
                                                        60, await_promise=True),
                                self.browser.evaluate("caches.keys()", await_promise=True))
                self.browser.load()
                self.assertEqual(self.browser.evaluate(
                    "document.querySelector('summary').textContent"), "How to play anew")
            finally:
                self.browser.url = self.server.url
                server.close()


class OneFileFromTheDisk(PageCase):
    """eight-in-a-row.html copied alone into a folder of its own and opened
    from the disk: no server, and nothing beside it."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="eir-one-file-")
        shutil.copy(os.path.join(PAGE, "eight-in-a-row.html"), cls.folder)
        cls.open("file://" + os.path.join(cls.folder, "eight-in-a-row.html"))

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_it_shows_the_title_and_plays_a_game_to_its_result_with_its_sounds(self):
        self.assertEqual(os.listdir(self.folder), ["eight-in-a-row.html"])
        self.check_a_game_to_its_result()

    def test_the_three_files_opened_from_the_disk_say_why_not_and_name_the_one_file(self):
        with tempfile.TemporaryDirectory(prefix="eir-three-files-") as folder:
            for name in THREE_FILES:
                shutil.copy(os.path.join(PAGE, name), folder)
            self.browser.url = "file://" + os.path.join(folder, "index.html")
            try:
                self.browser.load()
                self.assertTrue(self.browser.wait_until(
                    "!document.getElementById('cannot-start').hidden", 30))
                said = self.browser.evaluate("document.getElementById('cannot-start').innerText")
                self.assertIn("eight-in-a-row.html", said)
                self.assertIn("from the disk", said)
                link = self.browser.evaluate(
                    "document.querySelector('#cannot-start a').getAttribute('href')")
                self.assertEqual(link, "eight-in-a-row.html")
            finally:
                self.browser.url = "file://" + os.path.join(self.folder, "eight-in-a-row.html")


if __name__ == "__main__":
    PAGE, tool, font = sys.argv[1:4]
    for name in THREE_FILES + ("eight-in-a-row.html",):
        if not os.path.exists(os.path.join(PAGE, name)):
            sys.exit("%s/%s is missing: build the web preset first "
                     "(cmake --preset web && cmake --build --preset web)" % (PAGE, name))
    GOLDEN = load_goldens(tool)
    FONT = canvas.Font(font)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
