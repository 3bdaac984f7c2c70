"""The game's page in Debian's headless Chromium, driven over the DevTools
protocol on a pipe (--remote-debugging-pipe), from Python's standard
library alone; the page served by a server of its own on 127.0.0.1.
Shared by the browser test and the browser benchmark."""

import base64
import functools
import http.server
import json
import os
import re
import select
import shutil
import subprocess
import tempfile
import threading
import time


class PageServer:
    """The page's folder, served as any static web host does; what the
    browser asked of it is in `requests` (the path and the status)."""

    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.requests = []
        self.requests = self.server.requests
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.closed = False

    def close(self):
        if not self.closed:
            self.closed = True
            self.server.shutdown()
            self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, code="-", size="-"):
        self.server.requests.append((self.path, int(getattr(code, "value", code))))

    def log_message(self, *args):
        pass


# Key names as the page sees them (KeyboardEvent.code and key), and the
# Windows key code that Chromium's input wants beside them.
KEYS = {
    "Up": ("ArrowUp", "ArrowUp", 38, None),
    "Down": ("ArrowDown", "ArrowDown", 40, None),
    "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "Right": ("ArrowRight", "ArrowRight", 39, None),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Esc": ("Escape", "Escape", 27, None),
    "Shift": ("ShiftLeft", "Shift", 16, None),
    "Tab": ("Tab", "Tab", 9, None),
}
MODIFIER_BITS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}


class Browser:
    """One headless Chromium with the page open in one tab."""

    def __init__(self, url, width=960, height=760, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="eir-chromium-")
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()
        args = [
            "chromium", "--headless=new", "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile, "--no-first-run",
            "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--mute-audio",
            "--window-size=%d,%d" % (width, height), *extra_args, "about:blank",
        ]
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root.
            args.insert(1, "--no-sandbox")

        def pipes_at_3_and_4():
            # Out of the way first: either pipe may already be 3 or 4.
            reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=pipes_at_3_and_4, close_fds=False)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.writer = os.fdopen(to_browser_write, "wb", buffering=0)
        self.reader = os.fdopen(from_browser_read, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        self.target = target
        self.call("Page.enable", session=True)
        self.call("Runtime.enable", session=True)
        self.url = url

    # --- the protocol ------------------------------------------------------
    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from Chromium")
            ready, _, _ = select.select([self.reader], [], [], left)
            if ready:
                chunk = self.reader.read(1 << 16)
                if not chunk:
                    raise RuntimeError("Chromium closed its pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=False, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        self.writer.write(json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message(timeout)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for_event(self, method, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self._read_message(max(0.01, deadline - time.monotonic())))

    # --- the page ----------------------------------------------------------
    def before_load(self, script):
        """Runs `script` in the page before any of its own, at every load from
        now on; the name it gives stops it (`forget_before_load`)."""
        return self.call("Page.addScriptToEvaluateOnNewDocument", {"source": script},
                         session=True)["identifier"]

    def forget_before_load(self, name):
        self.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": name}, session=True)

    def load(self):
        self.events.clear()
        self.call("Page.navigate", {"url": self.url}, session=True)
        self.wait_for_event("Page.loadEventFired")

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": await_promise,
        }, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression[:60], result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_until(self, expression, timeout=60, interval=0.05, await_promise=False):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression, await_promise)
            if value:
                return value
            if time.monotonic() > deadline:
                return value
            time.sleep(interval)

    def key(self, name, modifiers=()):
        """Presses and lets go a key: a name of KEYS, or one character."""
        bits = sum(MODIFIER_BITS[m] for m in modifiers)
        if name in KEYS:
            code, key, virtual, text = KEYS[name]
        else:
            code = ("Key" + name.upper()) if name.isalpha() and name.isascii() else ""
            key, virtual, text = name, ord(name.upper()) if name.isascii() else 0, name
        down = {"type": "keyDown" if text and not bits & 3 else "rawKeyDown", "code": code,
                "key": key, "windowsVirtualKeyCode": virtual, "modifiers": bits}
        if text and not bits & 3:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down, session=True)
        self.call("Input.dispatchKeyEvent",
                  {"type": "keyUp", "code": code, "key": key,
                   "windowsVirtualKeyCode": virtual, "modifiers": bits}, session=True)

    def canvas_colours(self, palette):
        """The canvas's 720 x 400 dots as numbers of `palette` (a list of RGB
        triples), 255 for a dot of none of its colours."""
        encoded = self.evaluate("""((palette) => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const number = new Map(palette.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));
            const out = new Uint8Array(d.length / 4);
            for (let i = 0; i < out.length; i++) {
              const n = number.get((d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2]);
              out[i] = n === undefined ? 255 : n;
            }
            let s = '';
            for (let i = 0; i < out.length; i += 8192) {
              s += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
            }
            return btoa(s);
        })(%s)""" % json.dumps(palette))
        return base64.b64decode(encoded)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"},
                                          session=True)["data"])

    def processes(self):
        """The browser's processes: its own and all it started, by pid, with
        the kind Chromium gives each (browser, renderer, gpu-process, ...)."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as stat:
                        parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                    children.setdefault(parent, []).append(int(entry))
                except (OSError, IndexError, ValueError):
                    pass
        kinds = {}
        todo = [self.process.pid]
        while todo:
            pid = todo.pop()
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                    # Chromium's children rewrite theirs as one line.
                    kind = re.search(rb"--type=([^\s\0]+)", cmdline.read())
            except OSError:
                continue
            kinds[pid] = kind.group(1).decode() if kind else "browser"
            todo.extend(children.get(pid, []))
        return kinds

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.writer.close()
        self.reader.close()
        shutil.rmtree(self.profile, ignore_errors=True)
