#!/usr/bin/env python3
"""Writes the levels described under tools/levelgen/mode0/ (hand levels) and mode1/ (rope levels)
to assets/levels/Mode0/ and Mode1/.

Run from the repository root: tools/levelgen/build.py [N ...]  (no numbers: every level)
"""
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
OUT = HERE.parent.parent / "assets" / "levels"
FOLDERS = {"mode0": "Mode0", "mode1": "Mode1"}


def main():
    wanted = {int(a) for a in sys.argv[1:]}
    for folder, mode in FOLDERS.items():
        for path in sorted((HERE / folder).glob("level_*.py")):
            n = int(path.stem.split("_")[1])
            if wanted and n not in wanted:
                continue
            found = importlib.util.spec_from_file_location(path.stem, path)
            module = importlib.util.module_from_spec(found)
            found.loader.exec_module(module)
            level = module.build()
            assert level.n == n, f"{path.name} builds level {level.n}"
            (OUT / mode).mkdir(parents=True, exist_ok=True)
            (OUT / mode / f"Level {n}.json").write_text(level.to_json(), encoding="utf-8")
            print(f"wrote {mode}/Level {n}.json")


if __name__ == "__main__":
    main()
