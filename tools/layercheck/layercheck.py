#!/usr/bin/env python3
"""Checks that the game's headers include only headers of their own folder or of folders before it.

The folders of game/ are layered; a header that reaches up the order ties a lower part to a higher
one, and the cycle shows up only later as a tangle of forward declarations. Source files may
include what they call, so only headers are checked.

Usage: layercheck.py GAME_DIR   (exit 0 when clean, 1 with one line per offending include)
"""

import pathlib
import re
import sys

ORDER = ["common", "data", "localization", "audio", "ui", "services", "level", "thief", "economy",
         "menus", "settings", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^/"]+)/[^"]+"')


def check(game_dir: pathlib.Path) -> list[str]:
    problems = []
    rank = {name: i for i, name in enumerate(ORDER)}
    for header in sorted(game_dir.rglob("*.h")):
        rel = header.relative_to(game_dir)
        shown = "game/" + rel.as_posix()
        if len(rel.parts) < 2:
            problems.append(f"{shown}: a game header belongs in one of the folders {', '.join(ORDER)}")
            continue
        own = rel.parts[0]
        if own not in rank:
            problems.append(f"{shown}: folder '{own}' is not in the order ({', '.join(ORDER)})")
            continue
        for number, line in enumerate(header.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            included = line.split('"')[1]
            if target not in rank:
                problems.append(f"{shown}:{number}: includes {included}, whose folder '{target}' is not in the order")
            elif rank[target] > rank[own]:
                problems.append(f"{shown}:{number}: includes {included}, but {target}/ comes after {own}/")
    return problems


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    game_dir = pathlib.Path(argv[1])
    if not game_dir.is_dir():
        print(f"layercheck: {game_dir} is not a folder", file=sys.stderr)
        return 2
    problems = check(game_dir)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"layercheck: {len(problems)} include(s) break the folder order: {' < '.join(ORDER)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
