#!/usr/bin/env python3
"""Regenerates the levels, the thief's rigs, the panels and the scenes from their kits into a
scratch folder and compares them with the committed assets: a hand edit or a stale file fails,
named, with the first lines that differ.

Usage: check_drift.py REPOSITORY_ROOT
"""
import difflib
import pathlib
import subprocess
import sys
import tempfile

KITS = ["tools/levelgen/build.py", "tools/scenegen/build.py"]
# Folders that only the kits write: a file there that no kit writes is stale.
GENERATED_FOLDERS = ["levels/Mode0", "levels/Mode1", "levels/Mode2", "levels/Mode0Remote", "levels/Mode3", "prefabs/thief", "prefabs/ui"]


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    assets = root / "assets"
    problems = []
    with tempfile.TemporaryDirectory(prefix="filch-drift-") as tmp:
        out = pathlib.Path(tmp)
        for kit in KITS:
            run = subprocess.run([sys.executable, str(root / kit), "--out", str(out), "--quiet"],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"{kit} failed:\n{run.stderr}")
        written = sorted(p.relative_to(out) for p in out.rglob("*.json"))
        for rel in written:
            committed = assets / rel
            fresh = (out / rel).read_text(encoding="utf-8")
            if not committed.exists():
                problems.append(f"assets/{rel}: missing (the kits write it; run them and commit it)")
                continue
            text = committed.read_text(encoding="utf-8")
            if text != fresh:
                diff = difflib.unified_diff(fresh.splitlines(), text.splitlines(), "generated", "committed",
                                            lineterm="", n=1)
                problems.append(f"assets/{rel}: differs from what its kit writes (edit the kit, not the file):\n"
                                + "\n".join(list(diff)[:12]))
        for folder in GENERATED_FOLDERS:
            for committed in sorted((assets / folder).glob("*.json")):
                rel = committed.relative_to(assets)
                if rel not in written:
                    problems.append(f"assets/{rel}: no kit writes it (stale, or written by hand)")
        print(f"{len(written)} generated file(s) compared")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
