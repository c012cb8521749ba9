#!/usr/bin/env python3
"""The browser build in headless Chromium with a phone's viewport and touch emulation.

Serves build/web/site on 127.0.0.1, drives Chromium over --remote-debugging-pipe (the DevTools
protocol) and waits for what the page reports on its console, never for a fixed time: level
scripts played to a traced win, progress kept across a reload and absent from a fresh profile,
and the page working offline once its worker holds it.
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SITE = Path(os.environ.get("FILCH_WEB_SITE", ROOT / "build/web/site"))
LEVELS = ROOT / "tests/levels"
# Hand and rope levels, early and late ones.
WINS = [("Mode0", 1), ("Mode0", 12), ("Mode0", 24), ("Mode1", 3), ("Mode1", 9)]
RUN_LIMIT = 180  # seconds a run may take before the test calls it stuck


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


def traces(lines):
    return [json.loads(l[len("trace "):]) for l in lines if l.startswith("trace ")]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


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
