"""Erase-to-reveal areas for the hand levels: a dusty cover the finger wipes away, which sets off
a scene event once enough of it is gone.

    from kit import set_active
    from stamp_kit import stamp_area

    cover = stamp_area(level, "Dust", 0.8, 1.2, size=1.6, percent=0.1,
                       action=[set_active(level.dynamic_path("Diamond"), True)])

The cover sits on the "Stamp" layer with a trigger collider of its size: the stretching hand
does not start a stretch within a unit of it, and the arm passes over it. It draws above the
loot (what it hides) and below the thief and his arm.
"""
import json
import pathlib

from kit import ORDER, obj

ART_MANIFEST = pathlib.Path(__file__).resolve().parents[2] / "assets" / "config" / "art.json"
SCRATCH = "sounds/scratch.wav"
COVER_ORDER = ORDER["loot"] + 2
BRUSH_RADIUS = 0.3  # world units: a fingertip


def _art_size(art):
    """The art's width and height in pixels, from the sprite manifest."""
    sprites = json.loads(ART_MANIFEST.read_text(encoding="utf-8"))["sprites"]
    if art not in sprites:
        raise ValueError(f"no art named {art} in {ART_MANIFEST.name}")
    return sprites[art]["size"]


def _handlers(action):
    if action is None:
        return []
    return [action] if isinstance(action, dict) else list(action)


def stamp_area(level, name, x, y, art="dust_cover", size=2.0, percent=0.05, action=None):
    """A cover `size` world units wide (tall as its art makes it) centred at (x, y), drawn from
    assets/art/<art>.svg; dust_cover is square.

    `action` (one scene-event handler, such as kit.call(...), or a list of them) runs once when
    fewer than `percent` (0..1) of the cover's opaque texels are left. Returns the cover's path.
    """
    if size <= 0:
        raise ValueError(f"stamp area {name}: size must be above 0, not {size}")
    if not 0 <= percent <= 1:
        raise ValueError(f"stamp area {name}: percent is a share from 0 to 1, not {percent}")
    w, h = _art_size(art)
    height = round(size * h / w, 4)
    path = level.static_path(name)
    level.static.append(obj(name, (x, y), [
        {"type": "ErasableSprite", "sprite": f"art/{art}.png", "pixelsPerUnit": round(w / size, 4),
         "sortingOrder": COVER_ORDER, "brushRadius": BRUSH_RADIUS},
        {"type": "BoxCollider2D", "size": [size, height], "isTrigger": True},
        {"type": "StampAction", "stampObj": path, "stampClip": SCRATCH, "percentToWin": percent,
         "par": f"{path}/Dust", "action": _handlers(action)}], [
        obj("Dust", (0, 0), [
            {"type": "ParticleSystem", "playOnAwake": False, "count": 8, "duration": 0.1, "lifetime": 0.5,
             "startSpeedMin": 0.3, "startSpeedMax": 0.9, "startSize": 0.06, "gravity": 1.5, "shapeRadius": 0.1,
             "worldSpace": True, "startColor": "#A89A90", "endColor": [1, 1, 1, 0],
             "sortingOrder": COVER_ORDER + 1}])],
        layer="Stamp"))
    return path

