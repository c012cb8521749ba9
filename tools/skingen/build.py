#!/usr/bin/env python3
"""Writes the thief's shop skins: for every skin of assets/config/skins.json a full set of the rig's
attachments as SVG (assets/art/thief_<part>_<look>.svg, recoloured from the classic thief with
colours of PALETTE.md), their entries in assets/config/art.json, the locked pictures of the shop's
buttons, and the skins of assets/skeletons/thief.json (skin id k is skeleton skin k + 1).

Run from anywhere: tools/skingen/build.py. --check writes nothing and fails when a file differs.
"""
import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
ART_JSON = ROOT / "assets" / "config" / "art.json"
SKELETON = ROOT / "assets" / "skeletons" / "thief.json"

# The classic thief's colours that a look may change.
JUMPER, JUMPER_DARK = "#424A86", "#2F3564"
SKIN, SKIN_SHADE = "#F7C59F", "#E0A47C"
SACK, SACK_SHADE, SACK_TIE = "#F1DCBA", "#C2571B", "#7B4B94"

# look: (what it is, jumper, jumper stripes, gloves or None for bare hands, sack or None for the classic).
LOOKS = {
    "plum": ("the jumper in plum", "#7B4B94", "#55306B", None, None),
    "tangerine": ("the jumper in tangerine", "#F5862A", "#C2571B", None, None),
    "mint": ("a green jumper and cream gloves", "#5BBF3A", "#3E8E2A", ("#FFF4E0", "#F1DCBA"), None),
    "sky": ("a sky-blue jumper and a plum sack", "#3BA3E6", "#2775B5", None, ("#9A68B3", "#55306B", "#FFC93C")),
    "rose": ("a rose jumper and cream gloves", "#F2557A", "#C93A5E", ("#FFF4E0", "#F1DCBA"), None),
    "gold": ("a golden jumper and a plum sack", "#FFC93C", "#E0962A", ("#FFF4E0", "#F1DCBA"),
             ("#7B4B94", "#55306B", "#FFC93C")),
    "gem": ("a gem-green jumper and dark gloves", "#3DD6C6", "#1A8F8A", ("#4B3A66", "#2E1C3E"), None),
}
# Parts each look draws, with the slots that show them (skeleton attachment = slot name).
PARTS = {"bag": ["bag"], "leg": ["leg_l", "leg_r"], "body": ["body"], "head": ["head"],
         "arm_upper": ["l_arm_upper", "r_arm_upper"], "arm_lower": ["l_arm_lower", "r_arm_lower"],
         "hand": ["l_hand", "r_hand"]}
# The eyes are the thief's own in every look.
SHARED = {"eyes": ["eyes"]}


def recolour(svg, part, look):
    what, jumper, stripes, gloves, sack = LOOKS[look]
    swaps = {JUMPER: jumper, JUMPER_DARK: stripes}
    if part == "hand" and gloves:
        swaps.update({SKIN: gloves[0], SKIN_SHADE: gloves[1]})
    if part == "bag" and sack:
        swaps.update({SACK: sack[0], SACK_SHADE: sack[1], SACK_TIE: sack[2]})
    out = re.sub(r"#[0-9A-Fa-f]{6}", lambda m: swaps.get(m.group(0).upper(), m.group(0)), svg)
    return re.sub(r"<!-- Thief: (.*?) -->", lambda m: f"<!-- Thief, {look} skin ({what}): {m.group(1)} -->", out,
                  count=1)


def locked(svg):
    """A locked skin's button picture: the head faded over its own shadow."""
    out = svg.replace('<g filter="url(#shadow)">', '<g filter="url(#shadow)" opacity="0.4">', 1)
    return re.sub(r"<!-- (.*?) -->", r"<!-- Locked in the shop: \1 -->", out, count=1)


def skins_list():
    doc = json.loads((ROOT / "assets" / "config" / "skins.json").read_text(encoding="utf-8"))
    return doc["skinList"]


def look_of(item):
    """The look a skin wears, from its icon: art/thief_head.png is the classic, _<look> the others."""
    m = re.fullmatch(r"art/thief_head(?:_([a-z]+))?\.png", item["icon"])
    if not m:
        sys.exit(f"skins.json: skin {item['id']}: icon {item['icon']} is not a thief head")
    return m.group(1)


def skeleton_skins(text, looks):
    data = json.loads(text)
    default = data["skins"]["default"]
    skins = {"default": default}
    for i, look in enumerate(looks):
        skin = {}
        for part, slots in {**PARTS, **SHARED}.items():
            for slot in slots:
                a = dict(default[slot][slot])
                if look and part in PARTS:
                    a["image"] = f"art/thief_{part}_{look}.png"
                skin[slot] = {slot: a}
        skins[str(i + 1)] = skin
    # The file's own layout: everything but the skins is kept as written.
    start = text.index('  "skins": {')
    end = text.index('  "animations": {')
    body = json.dumps({"skins": skins}, indent=2)[2:-2]
    body = re.sub(r'"pivot": \[\s+([-0-9.]+),\s+([-0-9.]+)\s+\]', r'"pivot": [\1, \2]', body)
    return text[:start] + body + ",\n" + text[end:]


def build():
    """Every file the tool owns, by path, with its text."""
    looks = [look_of(item) for item in skins_list()]
    files = {}
    art = json.loads(ART_JSON.read_text(encoding="utf-8"))
    sprites = art["sprites"]
    for look in looks:
        for part in PARTS:
            base = f"thief_{part}"
            name = f"{base}_{look}" if look else base
            if look:
                files[ART / f"{name}.svg"] = recolour((ART / f"{base}.svg").read_text(encoding="utf-8"), part, look)
                sprites[name] = {**sprites[base], "file": f"{name}.png"}
        head = f"thief_head_{look}" if look else "thief_head"
        head_svg = files.get(ART / f"{head}.svg") or (ART / f"{head}.svg").read_text(encoding="utf-8")
        files[ART / f"{head}_locked.svg"] = locked(head_svg)
        sprites[f"{head}_locked"] = {**sprites["thief_head"], "file": f"{head}_locked.png"}
    files[ART_JSON] = json.dumps(art, indent=2) + "\n"
    files[SKELETON] = skeleton_skins(SKELETON.read_text(encoding="utf-8"), looks)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a file differs")
    args = parser.parse_args()
    stale = []
    for path, text in build().items():
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        if args.check:
            stale.append(str(path.relative_to(ROOT)))
        else:
            path.write_text(text, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    for s in stale:
        print(f"{s}: differs from what tools/skingen/build.py writes")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
