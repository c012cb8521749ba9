#!/usr/bin/env python3
"""Writes the panels described under tools/scenegen/panels/ to assets/prefabs/ui/ and the scenes
under tools/scenegen/scenes/ (which place those panels) to assets/scenes/.

Run from the repository root: tools/scenegen/build.py [--out ASSETS]. --out writes into another
assets folder (the drift test compares it with the committed one).
"""
import argparse
import importlib.util
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
ASSETS = HERE.parent.parent / "assets"

import ui_kit  # noqa: E402  (after the path is set)


def load(path):
    found = importlib.util.spec_from_file_location(path.stem, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.build()


def write(out, rel, text, quiet):
    path = out / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")
    if not quiet:
        print(f"wrote {rel}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=ASSETS, help="the assets folder to write into")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    for path in sorted((HERE / "panels").glob("*.py")):
        document = load(path)
        name = document["objects"][0]["name"]
        write(args.out, ui_kit.prefab_path(name), ui_kit.dump(document), args.quiet)
    for path in sorted((HERE / "scenes").glob("*.py")):
        scene = load(path)
        write(args.out, f"scenes/{scene['name']}.json", ui_kit.dump(scene), args.quiet)


if __name__ == "__main__":
    main()
