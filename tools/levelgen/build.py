#!/usr/bin/env python3
"""Writes the levels described under tools/levelgen/mode0/ (hand levels), mode1/ (rope levels) and
mode2/ (hand levels of moving parts), mode3/ (expert levels, hand and rope) to assets/levels/Mode0/ to
Mode3/, the alternative main levels under mode0remote/ to assets/levels/Mode0Remote/, and the thief's rigs
they use to assets/prefabs/thief/.

Run from the repository root: tools/levelgen/build.py [--out ASSETS] [N ...]  (no numbers: every
level). --out writes into another assets folder (the drift test compares it with the committed one).
"""
import argparse
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
ASSETS = HERE.parent.parent / "assets"
FOLDERS = {"mode0": "Mode0", "mode1": "Mode1", "mode2": "Mode2", "mode0remote": "Mode0Remote", "mode3": "Mode3"}

import kit  # noqa: E402  (after the path is set)
import rope_kit  # noqa: E402


def write(out, rel, text, quiet):
    path = out / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")
    if not quiet:
        print(f"wrote {rel}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("numbers", nargs="*", type=int)
    parser.add_argument("--out", type=pathlib.Path, default=ASSETS, help="the assets folder to write into")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    wanted = set(args.numbers)
    write(args.out, kit.HAND_RIG, kit.dump(kit.hand_rig()), args.quiet)
    write(args.out, rope_kit.ROPE_RIG, kit.dump(rope_kit.rope_rig()), args.quiet)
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
            write(args.out, f"levels/{mode}/Level {n}.json", level.to_json(), args.quiet)


if __name__ == "__main__":
    main()
