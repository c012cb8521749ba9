"""Moving and draggable props for the hand levels, added to a kit Level.

    from kit import Level
    import props_kit as props

    saw = L.saw("Saw", 0, 1)
    props.mover(L, saw, (-1.5, 1), (1.5, 1), speed=1.2, loop=True)
    props.swing(L, "Pendulum", (0, 3), length=1.6, swing_from=-40, swing_to=40, speed=1.5)

Like kit.py's methods, each function appends its objects to the level and returns the path of
the object that level events address (the one carrying the prop's component). Coordinates are
world units; angles are degrees from straight down, positive toward +x. Event arguments
(on_..., action) are lists of handlers made with kit.call / kit.set_active.
"""
import math

from kit import ARM_LIGHT, ORDER, PPU, call, obj, sprite

RAIL_ORDER = ORDER["scenery"] - 1  # the track lies under what runs on it


def _r(v):
    return round(v, 4)


def _find(level, path):
    """The object dict at a path made by level.static_path / level.dynamic_path."""
    for parent, items in ((level.static_path(""), level.static), (level.dynamic_path(""), level.dynamic)):
        if path.startswith(parent):
            name = path[len(parent):]
            for o in items:
                if o["name"] == name:
                    return o
    raise ValueError(f"{path}: not a piece of this level (only pieces straight under Static or Dynamic move)")


def _static(level, o):
    level.static.append(o)
    return level.static_path(o["name"])


def _rail(level, name, a, b):
    (x1, y1), (x2, y2) = a, b
    length = math.hypot(x2 - x1, y2 - y1)
    rail = sprite("rail", tiled=(length + 0.3, 32 / PPU))
    rail["sortingOrder"] = RAIL_ORDER
    _static(level, obj(name, ((x1 + x2) / 2, (y1 + y2) / 2), [rail],
                       rotation=_r(math.degrees(math.atan2(y2 - y1, x2 - x1)))))


def mover(level, target_path, start, end, speed, loop=False, flip=False, delay=0.0, delay_start=0.0,
          rail=True, on_start=None, on_back=None):
    """Carries an existing piece (a saw, a post, loot...) from start to end at `speed` units a
    second, then back (loop) or by a jump to the start after `delay` seconds. The piece is put
    at `start`. flip mirrors it at each end of a loop. on_start fires `delay_start` seconds into
    each run toward the end; on_back when it jumps back. A post that moves keeps the arm wrapped
    on it; a danger stops where it is when it catches the hand. Answers the piece's path, whose
    MoveObject level events can stop ("MoveObject.Stopmove")."""
    if math.dist(start, end) < 1e-4:
        raise ValueError(f"{target_path}: a mover needs two different points")
    target = _find(level, target_path)
    name = target["name"]
    target["position"] = [_r(start[0]), _r(start[1]), 0]
    a = _static(level, obj(f"{name} From", start))
    b = _static(level, obj(f"{name} To", end))
    if rail:
        _rail(level, f"{name} Rail", start, end)
    m = {"type": "MoveObject", "LoopMove": loop, "flip": flip, "targetObj": target_path,
         "startPoint": a, "endPoint": b, "speed": speed, "delay": delay, "delayStart": delay_start}
    if on_start:
        m["startPointAction"] = on_start
    if on_back:
        m["backPointAction"] = on_back
    target.setdefault("components", []).append(m)
    return target_path


# The weight's drawing (pendulum_weight.svg, 128 x 150 px): the ball's radius is 50 px, its centre
# 13 px below the picture's centre, and the chain's eye 60 px above it.
_BALL_PX, _BALL_DROP_PX, _EYE_PX = 50, 13, 60


def swing(level, name, pivot, length, swing_from, swing_to, speed, radius=0.26, danger=True,
          on_end1=None, on_end2=None):
    """A weight on a chain hung from `pivot`, its ball `length` below, swinging between the angles
    swing_from and swing_to (toward swing_to first). speed is roughly radians a second, quickest
    into each end. A danger loses the level on contact and stops swinging; otherwise it is an
    obstacle the arm wraps around and keeps wrapped as it swings. on_end1 / on_end2 fire as it
    reaches swing_to / swing_from. Answers the weight's path (its MoveObject)."""
    if abs(swing_from - swing_to) < 1e-3:
        raise ValueError(f"{name}: a swing needs two different angles")
    px, py = pivot
    ppu = _BALL_PX / radius
    drop = _BALL_DROP_PX / ppu          # picture centre above the ball's centre
    eye = length - drop - _EYE_PX / ppu  # pivot to the chain's eye
    pivot_path = level.static_path(name)
    weight_path = f"{pivot_path}/Weight"

    def point(angle):
        t = math.radians(angle)
        return (px + length * math.sin(t), py - length * math.cos(t))

    a = _static(level, obj(f"{name} From", point(swing_from)))
    b = _static(level, obj(f"{name} To", point(swing_to)))
    m = {"type": "MoveObject", "rotate": True, "targetObj": pivot_path, "startPoint": a, "endPoint": b,
         "speed": speed}
    if on_end1:
        m["endRotate1"] = on_end1
    if on_end2:
        m["endRotate2"] = on_end2
    parts = [sprite("pendulum_weight", "danger" if danger else "scenery", ppu=ppu),
             {"type": "CircleCollider2D", "radius": _r(radius), "offset": [0, _r(-drop)]}]
    extra = {}
    if danger:
        parts.append({"type": "BlockObj"})  # the mover fills in its `move`, so a loss stops the swing
    else:
        parts.append({"type": "SpriteOutline", "color": ARM_LIGHT})
        extra["layer"] = "Obstacle"
    weight = obj("Weight", (0, -(length - drop)), parts + [m], **extra)
    chain_w = 0.12
    chain = sprite("swing_chain", "scenery", ppu=32 / chain_w, tiled=(chain_w, _r(eye)))
    pin = sprite("post_round", "danger" if danger else "scenery", ppu=PPU * 0.6 / 0.16)
    pin["sortingOrder"] += 1
    _static(level, obj(name, pivot, [], [obj("Chain", (0, -eye / 2), [chain]), weight,
                                         obj("Pin", (0, 0), [pin])], rotation=_r(swing_from)))
    return weight_path


def water_loop(level, name, x, y, w, h, speed, toward=-1):
    """Water at (x, y) of w x h whose ripples scroll sideways (toward -x, or +x with toward=1) at
    `speed`, with the wavy surface on top. Two tiles take turns, so one overhangs by a tile: make
    it as wide as the view. The water itself (what makes blocks float or sink) stays still.
    Answers the water's path."""
    if w <= 0 or h <= 0:
        raise ValueError(f"{name}: water needs a size")
    surface_h = 48 / PPU

    def tile(n, dx):
        return obj(f"Tile {n}", (dx, 0), [sprite("water_tile", "loot", tiled=(w, h), color=[1, 1, 1, 0.75])],
                   [obj("Surface", (0, _r(h / 2 + surface_h / 2 - 0.02)),
                        [sprite("water_surface", "loot", tiled=(w, surface_h), color=[1, 1, 1, 0.75])])])

    path = level.static_path(name)
    level.static.append(obj(name, (x, y), [
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True},
        {"type": "moveWater", "speed": speed, "obj1": f"{path}/Tile 1", "obj2": f"{path}/Tile 2"}],
        [tile(1, 0), tile(2, -toward * w)], tag="Underwater", layer="Water"))
    return path


def draggable(level, name, x, y, size=0.8, snap_back=0.3, piece_id=0, on_drag=None, on_end=None, on_set=None):
    """A wooden piece the finger drags about. Let go, it glides home over `snap_back` seconds
    (None: it stays where it is dropped); level events may place it instead (place_piece),
    and on_set fires when it arrives there. Answers the piece's path (its DragableInf)."""
    path = level.dynamic_path(name)
    d = {"type": "DragableInf", "id": piece_id}
    end = list(on_end or [])
    if snap_back is not None:
        end.append(call(path, "DragableInf.MoveToStart", snap_back))
    if end:
        d["endDrag"] = end
    if on_drag:
        d["onDrag"] = on_drag
    if on_set:
        d["onSet"] = on_set
    level.dynamic.append(obj(name, (x, y), [
        sprite("draggable_piece", "loot", ppu=164 / size),
        {"type": "BoxCollider2D", "size": [_r(size * 0.85), _r(size * 0.85)], "isTrigger": True},
        d], layer="Draggable"))
    return path


def place_piece(piece_path, x, y, seconds=0.3):
    """Handlers that send a draggable piece to (x, y), where it counts as placed (its on_set
    fires on arrival); bind them to whatever decides the piece has found its spot."""
    return [call(piece_path, "DragableInf.SetToPoint", [x, y]),
            {"target": piece_path, "set": "DragableInf.isSet", "value": True},
            call(piece_path, "DragableInf.MoveToPoint", seconds)]


def lift_area(level, name, x, y, w=0.9, h=0.75, art="lift_lid", action=None):
    """An area (a lid, by default) that sends the hand home empty, ready to go again, when the
    finger lifts while the hand is over it; `action` fires then. Answers its path."""
    parts = [{"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}, {"type": "TouchObj"}]
    if action:
        parts[1]["action"] = action
    if art:
        parts.insert(0, sprite(art, "loot", ppu=PPU * 164 / 192 / w))
    return _static(level, obj(name, (x, y), parts))


def lean_to(level, target_path, to, speed, action=None):
    """A one-shot move of a piece to `to` at `speed`, started by the handler answered (bind it to
    an event); `action` fires on arrival."""
    name = _find(level, target_path)["name"]
    goal = _static(level, obj(f"{name} Goal", to))
    run = {"type": "LeanToPos", "speed": speed, "target": target_path, "finishP": goal}
    if action:
        run["action"] = action
    path = _static(level, obj(f"{name} Run", to, [run]))
    return call(path, "LeanToPos.StartRun")
