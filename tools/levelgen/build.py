#!/usr/bin/env python3
"""Writes the hand levels described under tools/levelgen/mode0/ to assets/levels/Mode0/.

Run from the repository root: tools/levelgen/build.py [N ...]  (no numbers: every level)
"""
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
OUT = HERE.parent.parent / "assets" / "levels" / "Mode0"


def main():
    wanted = {int(a) for a in sys.argv[1:]}
    for path in sorted((HERE / "mode0").glob("level_*.py")):
        n = int(path.stem.split("_")[1])
        if wanted and n not in wanted:
            continue
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        level = module.build()
        assert level.n == n, f"{path.name} builds level {level.n}"
        (OUT / f"Level {n}.json").write_text(level.to_json(), encoding="utf-8")
        print(f"wrote Level {n}.json")


if __name__ == "__main__":
    main()
