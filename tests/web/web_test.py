#!/usr/bin/env python3
"""The browser build in headless Chromium with a phone's viewport and touch emulation.

Serves build/web/site on 127.0.0.1, drives Chromium over --remote-debugging-pipe (the DevTools
protocol) and waits for what the page reports on its console, never for a fixed time: level
scripts played to a traced win, progress kept across a reload and absent from a fresh profile,
the page working offline once its worker holds it, the home screen and a level drawn as the
desktop draws them, and remote configuration fetched from the test's loopback server.
"""
import base64
import functools
import http.server
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SITE = Path(os.environ.get("FILCH_WEB_SITE", ROOT / "build/web/site"))
LEVELS = ROOT / "tests/levels"
# Hand and rope levels, early and late ones.
WINS = [("Mode0", 1), ("Mode0", 12), ("Mode0", 24), ("Mode1", 3), ("Mode1", 9)]
RUN_LIMIT = 180  # seconds a run may take before the test calls it stuck
DESKTOP = ROOT / "build/release/filch"
# Screens compared with the desktop's: (what, query, script, screenshot time), on a set clock (the
# home screen shows the daily gift's countdown). The home screen well after the loading screen,
# whose length in the page is the real time its first textures take (a few seconds cold, about
# two warm; 20 s leaves room for a machine that is busy with other work), and a level before the
# first touch.
CLOCK = "2026-03-02T10:00:00"
SCREENS = [("the home screen", {}, '{"at": 20.5, "quit": true}', 20.0),
           ("Mode0 level 12", {"level": "Mode0:12"}, '{"at": 2.0, "quit": true}', 1.5)]
# A pixel differs when a channel is off by more than this: the browser's frames run on real time
# (their lengths vary, the desktop's are exactly 1/60 s) and its wasm rounds floats in its own
# order, so an idle animation's phase and an edge's antialiasing may land a little apart.
PIXEL_SLACK = 48
# At most this share of the pixels may differ; a missing label, a shifted panel or a wrong sprite
# moves far more (a single button is about 2% of the screen).
DIFFERING_LIMIT = 0.01


class Browser:
    def __init__(self, profile):
        exe = os.environ.get("FILCH_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise SystemExit("web test: chromium is not installed (scripts/setup installs it)")
        flags = ["--headless", "--remote-debugging-pipe", f"--user-data-dir={profile}", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium refuses to start as root otherwise
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        # The pipe protocol reads commands on fd 3 and writes on fd 4.
        def fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)
        self.proc = subprocess.Popen([exe] + flags, preexec_fn=fds, close_fds=False,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.lock = threading.Condition()
        self.replies = {}
        threading.Thread(target=self._read, daemon=True).start()
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=390, height=844, deviceScaleFactor=2,
                  mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)

    def _read(self):
        while True:
            chunk = os.read(self.from_chrome, 1 << 16)
            if not chunk:
                with self.lock:
                    self.lock.notify_all()
                return
            self.buffer += chunk
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                msg = json.loads(raw)
                with self.lock:
                    if "id" in msg:
                        self.replies[msg["id"]] = msg
                    else:
                        self.events.append(msg)
                    self.lock.notify_all()

    def call(self, method, session=False, **params):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        msg = {"id": mid, "method": method, "params": params}
        if session:
            msg["sessionId"] = self.session
        os.write(self.to_chrome, json.dumps(msg).encode() + b"\0")
        reply = self.wait(lambda: self.replies.get(mid), 60, f"the answer to {method}")
        if "error" in reply:
            raise AssertionError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def wait(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        with self.lock:
            while True:
                got = condition()
                if got:
                    return got
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise AssertionError(f"gave up waiting for {what}")
                self.lock.wait(left)

    def console(self):
        lines = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", "")) for a in e["params"]["args"]))
        return lines

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", session=True, expression=expression, awaitPromise=True, returnByValue=True)
        return r.get("result", {}).get("value")

    def run(self, url):
        """Opens url and waits for the game's run to end; answers (exit code, console lines)."""
        with self.lock:
            self.events.clear()
        self.call("Page.navigate", session=True, url=url)
        def ended():
            for line in self.console():
                if line.startswith("filch exit "):
                    return int(line.split()[2])
            return None
        code = self.wait(lambda: ended() is not None and True, RUN_LIMIT, f"the end of the run at {url[:120]}")
        code = ended()
        return code, self.console()

    def close(self):
        self.proc.kill()
        self.proc.wait()


def read_png(data):
    """Width, height and rows of RGBA bytes of an 8-bit RGB or RGBA PNG, as the game writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, head = 8, b"", None
    while at < len(data):
        n = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IHDR":
            head = body
        elif kind == b"IDAT":
            idat += body
    w, h, depth, colour = int.from_bytes(head[0:4], "big"), int.from_bytes(head[4:8], "big"), head[8], head[9]
    assert depth == 8 and colour in (2, 6) and head[12] == 0, "only 8-bit RGB(A), not interlaced"
    bpp = 4 if colour == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(v for p in range(w) for v in (*line[p * 3:p * 3 + 3], 255)))
        prev = line
    return w, h, rows


def differing_share(a, b):
    """The share of pixels of which some colour channel differs by more than PIXEL_SLACK."""
    (w, h, ra), (w2, h2, rb) = a, b
    assert (w, h) == (w2, h2), f"the screens are {w}x{h} and {w2}x{h2}"
    bad = 0
    for y in range(h):
        x, z = ra[y], rb[y]
        if x == z:
            continue
        for p in range(0, w * 4, 4):
            if max(abs(x[p] - z[p]), abs(x[p + 1] - z[p + 1]), abs(x[p + 2] - z[p + 2])) > PIXEL_SLACK:
                bad += 1
    return bad / (w * h)


def desktop_screenshot(tmp, args, script, seconds, size):
    """The desktop's frame of the same run, headless at the page's screen size."""
    script_file, shot = Path(tmp) / "desktop.jsonl", Path(tmp) / "desktop.png"
    script_file.write_text(script + "\n")
    data = Path(tempfile.mkdtemp(dir=tmp))
    cmd = [str(DESKTOP), "--headless", "--data-dir", str(data), "--screen", f"{size[0]}x{size[1]}",
           "--script", str(script_file), "--screenshot", f"{seconds}:{shot}", "--ads", "nofill", "--seed", "1",
           "--clock", CLOCK] + args
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=RUN_LIMIT)
    return read_png(shot.read_bytes())


# The page's file, as base64 in pieces (a whole screenshot is too long for one call's arguments).
READ_FILE = """(() => { const d = FS.readFile(%s); let s = '';
  for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
  return btoa(s); })()"""


def heaviest_level(mode):
    """The number of the largest level file of a mode, the one with the most to simulate and draw."""
    files = (ROOT / "build/release/assets/levels" / mode).glob("Level *.json")
    return int(max(files, key=lambda f: f.stat().st_size).stem.split()[1])


def native_frame_ms(tmp, mode, n, script):
    """Milliseconds of CPU a frame of the desktop game takes over a level's win script: the
    process's CPU time over its frames, headless, so that like the page's main thread it does the
    game's work and hands its drawing on (here to nothing, there to the browser's GPU process)."""
    script_file, trace = Path(tmp) / "heavy.jsonl", Path(tmp) / "heavy-trace.jsonl"
    script_file.write_text(script)
    data = Path(tempfile.mkdtemp(dir=tmp))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([str(DESKTOP), "--headless", "--data-dir", str(data), "--screen", "780x1688", "--level",
                    f"{mode}:{n}", "--script", str(script_file), "--trace", str(trace), "--ads", "nofill"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=RUN_LIMIT)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    frames = max(json.loads(l).get("frame", 0) for l in trace.read_text().splitlines())
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    return 1000 * cpu / max(frames, 1)


def traces(lines):
    return [json.loads(l[len("trace "):]) for l in lines if l.startswith("trace ")]


REMOTE_CONFIG = {"level_show_rate": "7"}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        # The remote configuration the page fetches, beside the site.
        if self.path.split("?")[0] == "/remote-config.json":
            body = json.dumps(REMOTE_CONFIG).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


def serve():
    handler = functools.partial(QuietHandler, directory=str(SITE))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page(base, **query):
    return base + "?" + urllib.parse.urlencode(query, quote_via=urllib.parse.quote)


PROGRESS_SCRIPT = '{"at": 0.5, "quit": true}'


def main():
    if not (SITE / "filch.wasm").exists():
        raise SystemExit(f"web test: no web build in {SITE} (run scripts/web)")
    failures = []
    started = time.monotonic()
    server = serve()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory() as tmp:
        browser = Browser(Path(tmp) / "profile")
        try:
            # The same screens as the desktop draws them, from a fresh store as the desktop's run has.
            for what, query, script, seconds in SCREENS:
                code, lines = browser.run(page(base, script=script, screenshot=str(seconds), ads="nofill", seed="1",
                                               clock=CLOCK, **query))
                if code != 0:
                    failures.append(f"{what}: the page's run ended with {code}: " + "\n".join(lines[-20:]))
                    continue
                web_shot = read_png(base64.b64decode(browser.evaluate(READ_FILE % json.dumps("/screenshot.png"))))
                args = ["--level", query["level"]] if "level" in query else []
                desktop = desktop_screenshot(tmp, args, script, seconds, web_shot[:2])
                share = differing_share(web_shot, desktop)
                print(f"web: {what} at {web_shot[0]}x{web_shot[1]}: {share * 100:.2f}% of the pixels differ "
                      f"from the desktop's")
                if share > DIFFERING_LIMIT:
                    failures.append(f"{what} differs from the desktop's in {share * 100:.2f}% of its pixels")

            # The win scripts that prove the levels on the desktop, in the page.
            for mode, n in WINS:
                script = (LEVELS / mode / f"Level {n}.win.jsonl").read_text()
                t0 = time.monotonic()
                code, lines = browser.run(page(base, level=f"{mode}:{n}", script=script, ads="nofill"))
                outcomes = [r for r in traces(lines) if r.get("ev") == "level_outcome"]
                ok = code == 0 and len(outcomes) == 1 and outcomes[0].get("result") == "win" and \
                    outcomes[0].get("mode") == mode and outcomes[0].get("level") == n
                print(f"web: {mode} level {n}: exit {code}, outcomes {outcomes} ({time.monotonic() - t0:.1f} s)")
                if not ok:
                    failures.append(f"{mode} level {n} was not won in the page: " + "\n".join(lines[-20:]))

            # The heaviest level's frame: the page's main thread busy time over its frames. Reported,
            # not asserted: a shared machine's timings are no pass or fail.
            heavy = heaviest_level("Mode0")
            script = (LEVELS / "Mode0" / f"Level {heavy}.win.jsonl").read_text()
            browser.call("Performance.enable", session=True)
            busy = lambda: {m["name"]: m["value"] for m in browser.call("Performance.getMetrics", session=True)["metrics"]}
            # From the level's set-up, so the page's loading is not counted.
            with browser.lock:
                browser.events.clear()
            browser.call("Page.navigate", session=True, url=page(base, level=f"Mode0:{heavy}", script=script,
                                                                  ads="nofill"))
            set_up = lambda: [r for r in traces(browser.console()) if r.get("ev") == "level_setup"]
            first = browser.wait(set_up, RUN_LIMIT, "the heaviest level's set-up")[0]
            start = busy()
            browser.wait(lambda: any(l.startswith("filch exit ") for l in browser.console()), RUN_LIMIT,
                         "the end of the heaviest level's run")
            end = busy()
            frames = max(r.get("frame", 0) for r in traces(browser.console())) - first.get("frame", 0)
            web_ms = 1000 * (end["TaskDuration"] - start["TaskDuration"]) / max(frames, 1)
            native_ms = native_frame_ms(tmp, "Mode0", heavy, script)
            print(f"web: Mode0 level {heavy} (the heaviest): {web_ms:.2f} ms a frame in the page over {frames} frames"
                  + f", {native_ms:.2f} ms on the desktop ({web_ms / max(native_ms, 1e-3):.1f}x)")

            # Remote configuration fetched from the loopback server, kept in the store.
            config_url = base.replace("/index.html", "/remote-config.json")
            code, lines = browser.run(page(base, script='{"at": 3, "quit": true}', ads="nofill",
                                           **{"remote-config": config_url, "dump-prefs": "1"}))
            fetched = [r for r in traces(lines) if r.get("ev") == "http" and r.get("url") == config_url]
            stored = [l for l in lines if l.startswith("{")]
            prefs = json.loads(stored[-1]) if stored else {}
            print(f"web: remote configuration: {fetched}, level_show_rate {prefs.get('level_show_rate')}")
            if code != 0 or [r.get("status") for r in fetched] != [200] or prefs.get("level_show_rate") != 7:
                failures.append("the remote configuration was not fetched and kept: " + "\n".join(lines[-20:]))

            # Progress survives a reload of the same profile.
            code, lines = browser.run(page(base, script=PROGRESS_SCRIPT, **{"dump-prefs": "1"}))
            stored = [l for l in lines if l.startswith("{")]
            prefs = json.loads(stored[-1]) if stored else {}
            reached = {k: v for k, v in prefs.items() if isinstance(v, int) and v >= 9}
            print(f"web: after a reload, {len(prefs)} stored preferences")
            if code != 0 or not prefs:
                failures.append("after a reload no stored progress was read: " + "\n".join(lines[-20:]))

            # Offline once loaded: the worker serves the page with the server gone.
            ready = browser.evaluate("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)")
            if not ready:
                browser.evaluate("new Promise(r => navigator.serviceWorker.addEventListener('controllerchange', r))")
            server.shutdown()
            server.server_close()
            script = (LEVELS / "Mode0" / "Level 1.win.jsonl").read_text()
            code, lines = browser.run(page(base, level="Mode0:1", script=script, ads="nofill"))
            won = [r for r in traces(lines) if r.get("ev") == "level_outcome" and r.get("result") == "win"]
            print(f"web: offline: exit {code}, {len(won)} win")
            if code != 0 or len(won) != 1:
                failures.append("the page did not play offline: " + "\n".join(lines[-20:]))
        finally:
            browser.close()

        # A fresh profile starts with nothing stored (served again, on a new port).
        server = serve()
        base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        browser = Browser(Path(tmp) / "fresh")
        try:
            code, lines = browser.run(page(base, script=PROGRESS_SCRIPT, **{"dump-prefs": "1"}))
            stored = [l for l in lines if l.startswith("{")]
            fresh = json.loads(stored[-1]) if stored else {}
            kept = {k: v for k, v in reached.items() if fresh.get(k) == v}
            print(f"web: a fresh profile: {len(fresh)} stored preferences")
            if code != 0 or not stored or not reached or kept:
                failures.append(f"a fresh profile is not fresh: it has {kept} of the first profile's {reached}")
        finally:
            browser.close()
            server.shutdown()
    print(f"web: took {time.monotonic() - started:.1f} s")
    for f in failures:
        print("FAILED: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
