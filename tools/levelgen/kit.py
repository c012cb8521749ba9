"""Building blocks of the hand levels: the thief with his stretching arm, loot, walls, posts,
dangers, water and blocks, written out in the scene format.

Each level lives in its own file under mode0/ (level_NN.py with a build() that returns a Level);
build.py writes them all to assets/levels/. Coordinates are world units: the camera shows
x -2.8..2.8 and y -5..5 on a 9:16 phone; the HUD covers y above 4.

Screen shapes: phones from 9:20 to tablets at 3:4 all see at least x -2.81..2.81, y -5..5 (the
9:16 view), and at most x -4.5..4.5 (3:4) and y -6.4..6.4 (9:20). Everything the level is played
with (the thief, loot, dangers, posts, blocks, water) lies inside the smallest view; a wall may
run past it only if it runs on past the largest too (x beyond 4.5, y beyond 6.4), so that no
screen shows an end that another hides. The backdrop is mirrored round itself to fill the
largest view. ScreenShapeTest checks every shipped level.
"""
import json
import math

THIEF_SCALE = 0.55
SKELETON_UNIT = 0.01  # skeleton pixels per world unit at scale 1
# The right shoulder (bone r_arm3) and the idle hand (r_arm5) in the thief's own space.
SHOULDER = (0.66, 1.96)
REST = (0.85, 1.05)
ARM_COLOR = "#515F99"  # tints the light sleeve strip to the jumper's navy
# What the arm is wrapped round glows softly in gold-light, the colour of what can be grabbed.
ARM_LIGHT = [1, 0.898, 0.541, 0.8]
PPU = 192  # the art is drawn at 192 px per world unit
BACKDROP_W, BACKDROP_H = 1080 / PPU, 1920 / PPU  # a backdrop's art, in world units

# Sorting: backdrop, scenery, pieces, the thief, the arm, the hand.
ORDER = {"backdrop": -100, "scenery": 0, "danger": 4, "loot": 6, "thief": 10, "arm": 12, "hand": 14}


def sprite(name, order="scenery", ppu=PPU, color=None, tiled=None, layer=None):
    c = {"type": "SpriteRenderer", "sprite": f"art/{name}.png", "pixelsPerUnit": ppu, "sortingOrder": ORDER[order]}
    if layer:
        c["sortingLayer"] = layer
    if color:
        c["color"] = color
    if tiled:
        c["drawMode"] = "Tiled"
        c["size"] = list(tiled)
    return c


def obj(name, pos=(0, 0), components=None, children=None, **extra):
    o = {"name": name, "position": [round(pos[0], 4), round(pos[1], 4), 0]}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def pos3(x, y):
    return [round(x, 4), round(y, 4), 0]


# The thief's rigs are prefabs (written by build.py from hand_rig() and rope_kit.rope_rig()): a
# level places one and binds it to its own win and loss.
RIG = "Thief Rig"
HAND_RIG = "prefabs/thief/HandRig.json"


def place_thief(x, y, facing, body="Thief"):
    """Overrides that stand a rig's thief at (x, y), facing +x (1) or -x (-1)."""
    out = {"Shade": {"position": pos3(x + 0.05 * facing, y + 0.02)}, "Thief": {"position": pos3(x, y)}}
    if facing != 1:
        out.setdefault(body, {})["scale"] = [THIEF_SCALE * facing, THIEF_SCALE, 1]
    return out


ARM_SLOTS = ["r_arm_upper", "r_arm_lower", "r_hand"]  # drawn by the stretching arm until the win


def win_pieces(skeleton):
    """The sparkle at the thief's bag and the chime of the loot going in, played by the level's
    win events (Level.win_events)."""
    return [obj("Sparkle", (0, 0), [
        {"type": "FollowBone", "skeletonAnimation": skeleton, "boneName": "bag"},
        {"type": "ParticleSystem", "playOnAwake": False, "count": 12, "duration": 0.1, "lifetime": 0.7,
         "startSpeedMin": 0.6, "startSpeedMax": 1.6, "startSize": 0.16, "gravity": -0.4, "shapeRadius": 0.12,
         "worldSpace": True, "sprite": "art/coin_spark.png", "startColor": "#FFE58A",
         "endColor": [1, 0.79, 0.24, 0], "sortingOrder": ORDER["hand"] + 2}]),
        obj("WinChime", (0, 0), [{"type": "PlaySfx", "sfx": "sounds/loot_in_bag.wav", "vol": 0.8}])]


def hand_rig():
    """The thief with his stretching arm, at the origin facing +x; the arm stays at the world's
    origin wherever the thief stands."""
    s = THIEF_SCALE
    thief_p, arm_p = f"{RIG}/Thief", f"{RIG}/Arm"
    thief = obj("Thief", (0, 0), [
        {"type": "SkeletonAnimation", "skeletonData": "skeletons/thief.json", "animationName": "idle", "loop": True},
        {"type": "SkeletonRenderer", "sortingOrder": ORDER["thief"], "hiddenSlots": list(ARM_SLOTS)},
        {"type": "AnimControll"},
        # At the win the loot goes in the bag and his own arm comes back, then he celebrates.
        {"type": "StowLoot", "ani": thief_p, "hand": arm_p, "body": thief_p, "showSlots": list(ARM_SLOTS),
         "onStowed": [call(thief_p, "AnimControll.SetAnimation", "win")]}],
        [obj("Shoulder", SHOULDER), obj("Rest", REST)], scale=[s, s, 1])
    shade = obj("Shade", (0.05, 0.02), [sprite("shadow", "scenery", color=[1, 1, 1, 0.6])])
    fields = {
        "type": "HandControll",
        "handPos": f"{arm_p}/Hand",
        "OriginalHandPos": f"{thief_p}/Shoulder",
        "line": arm_p,
        "lineCol": arm_p,
        "ani": thief_p,
        "hand": ARM_COLOR,
        "handSc": f"{arm_p}/Hand",
        "handStreSFx": f"{arm_p}/StretchSound",
        "GrapBackSFx": f"{arm_p}/GrabSound",
        "gameplay": ["Obstacle"],
        # The hand homes on the finger at speed / 10 of the gap a second (the finger's point lies
        # at the camera's depth): 400 closes 80 % of it each physics step, so a finger lifted on
        # the loot finds the hand there, and still never overshoots (that starts at 500).
        "speed": 400,
        "DrawSpeed": 12,
        "Oldpos": f"{thief_p}/Rest",
        "shade": f"{RIG}/Shade",
        "startClick": [call(thief_p, "AnimControll.SetAnimation", "stealing")],
        "onWin": [call(thief_p, "AnimControll.SetAnimation", "win")],
        "onLose": [call(thief_p, "AnimControll.SetAnimation", "lose")],
        "handBack": [call(thief_p, "AnimControll.SetAnimation", "steal_lose")],
    }
    arm = obj("Arm", (0, 0), [
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.2, "endWidth": 0.18,
         "startColor": ARM_COLOR, "endColor": ARM_COLOR, "texture": "art/arm_sleeve.png", "textureMode": "Tile",
         "tileLength": 0.6, "sortingOrder": ORDER["arm"]},
        {"type": "Rigidbody2D", "gravityScale": 0, "sleepMode": "NeverSleep", "constraints": "FreezeAll"},
        {"type": "EdgeCollider2D", "isTrigger": True, "points": [[0, 0], [0.01, 0]]},
        fields], [
        obj("Hand", (0, 0), [
            sprite("hand_open", "hand", ppu=230),
            {"type": "Rigidbody2D", "gravityScale": 0, "sleepMode": "NeverSleep", "constraints": "FreezeRotation"},
            {"type": "CircleCollider2D", "radius": 0.12},
            {"type": "HandScript", "handNor": "art/hand_open.png", "handGrap": "art/hand_grab.png"}],
            tag="Hand", layer="Hand"),
        obj("StretchSound", (0, 0), [{"type": "PlaySfx", "sfx": "sounds/stretch.wav", "vol": 0.8}]),
        obj("GrabSound", (0, 0), [{"type": "PlaySfx", "sfx": "sounds/grab.wav", "vol": 0.9}])],
        tag="Rope", layer="Rope")
    return {"objects": [obj(RIG, (0, 0), children=[shade, thief, arm] + win_pieces(thief_p))]}


def dump(document):
    return json.dumps(document, indent=1, ensure_ascii=False) + "\n"


def call(target, method, *args):
    return {"target": target, "call": method, "args": list(args)}


def set_active(target, on):
    return {"target": target, "call": "GameObject.SetActive", "args": [on]}


# What the lose panel says caught the thief, by the danger's art (its own or a child's).
LOSE_REASONS = [("laser_beam", "Laser"), ("guard_beam", "Guard"), ("guard_dog", "Dog"), ("saw", "Saw"),
                ("spikes", "Spikes"), ("pendulum_weight", "Swing")]


def _arts(o):
    for c in o.get("components", []):
        yield c.get("sprite", "") or c.get("skeletonData", "")
    for child in o.get("children", []):
        yield from _arts(child)


def _lose_reason(o):
    names = [a.rsplit("/", 1)[-1].split(".")[0] for a in _arts(o) if a]
    for art, reason in LOSE_REASONS:
        if art in names:
            return f"/LoseReason/{reason}"
    return None


def soften_lights(objects):
    """The outline of whatever the arm wraps round is drawn as a soft light, not a hard rim."""
    for o in objects:
        comps = o.get("components", [])
        if any(c["type"] == "SpriteOutline" for c in comps):
            for c in comps:
                if c["type"] == "SpriteRenderer":
                    c["outlineSoft"] = True
        soften_lights(o.get("children", []))


def mark_dangers(objects, parent):
    """Every danger says what it is when it catches the thief: it blinks, sparks where it was
    touched, and gives the lose panel its reason."""
    for o in objects:
        if "name" not in o:
            continue  # a prefab's instance: the rigs hold no dangers
        path = f"{parent}/{o['name']}"
        blockobj = next((c for c in o.get("components", []) if c["type"] == "BlockObj"), None)
        if blockobj is not None:
            reason = _lose_reason(o)
            if reason:
                blockobj.setdefault("reason", reason)
            o["components"].insert(o["components"].index(blockobj), {"type": "DangerFlash"})
            blockobj["preAction"] = [call(path, "DangerFlash.Flash")] + blockobj.get("preAction", [])
            if "impact" not in blockobj:
                o.setdefault("children", []).append(obj("Spark", (0, 0), [
                    {"type": "ParticleSystem", "playOnAwake": False, "count": 14, "duration": 0.1, "lifetime": 0.45,
                     "startSpeedMin": 1.5, "startSpeedMax": 3.2, "startSize": 0.09, "gravity": 3,
                     "shapeRadius": 0.05, "worldSpace": True, "startColor": "#FFE58A",
                     "endColor": [1, 0.48, 0.42, 0], "sortingOrder": ORDER["hand"] + 2}]))
                blockobj["impact"] = f"{path}/Spark"
        mark_dangers(o.get("children", []), path)


class Level:
    """straight_lesson: a straight drag from the thief's hand to the loot, let go at once, wins
    this level, and that is its lesson (a mode's first level). Written as the level map's
    straightDragLesson; the straight-drag check lets only such levels be won that way."""

    def __init__(self, n, finish, hint_type="Text", backdrop="level_night_bg", straight_lesson=False):
        self.n = n
        self.straight_lesson = straight_lesson
        self.root = f"Level {n}"
        self.finish = finish
        self.hint_type = hint_type
        self.backdrop = backdrop
        self.dynamic = []
        self.static = []
        self.tut = []
        self.hints = []
        self.hand_fields = {}
        self.thief_at = None
        self.win_fields = {}

    # ---- paths
    def static_path(self, name):
        return f"{self.root}/Playfield/Static/{name}"

    def dynamic_path(self, name):
        return f"{self.root}/Playfield/Dynamic/{name}"

    @property
    def winlose(self):
        return self.static_path("WinLose")

    @property
    def thief_path(self):
        return self.static_path(f"{RIG}/Thief")

    @property
    def arm_path(self):
        return self.static_path(f"{RIG}/Arm")

    # ---- the thief and his arm
    def thief(self, x, y, facing=1, **hand_fields):
        """The thief standing at (x, y) (his feet), facing +x (1) or -x (-1)."""
        self.thief_at = (x, y, facing)
        self.hand_fields = hand_fields

    def _thief_objects(self):
        x, y, facing = self.thief_at
        thief_p = self.thief_path
        fields = {
            # The win pose waits for the loot to be stowed (win_events).
            "onWin": [call(self.winlose, "WinLoseController.OnWin")],
            "onLose": [call(thief_p, "AnimControll.SetAnimation", "lose"), call(self.winlose, "WinLoseController.OnLose")],
        }
        # The hand goes no lower than the roof under the thief's feet, or than the lowest loot or
        # danger (a danger within reach must stay within reach).
        lowest = min([y - 0.05] + [o["position"][1] - 0.3 for o in self.dynamic + self.static
                                   if any(c["type"] in ("HandGrap", "BlockObj") for c in o.get("components", []))])
        fields["lowestHand"] = round(lowest, 4)
        fields.update(self.hand_fields)
        return [{"prefab": HAND_RIG, "overrides": {
            **place_thief(x, y, facing),
            "Arm": {"components": {"HandControll": fields}}}}]

    # ---- pieces
    def loot(self, name, x, y, kind="diamond", size=0.6, marker=True):
        """Something to steal: a trigger the hand grabs."""
        self.dynamic.append(obj(name, (x, y), [
            sprite(f"loot_{kind}", "loot", ppu=PPU * 0.6 / size),
            {"type": "CircleCollider2D", "isTrigger": True, "radius": size * 0.42},
            {"type": "HandGrap"}], layer="Target"))
        return self.dynamic_path(name)

    def wall(self, name, x, y, w, h, art="wall_brick"):
        """A solid block the arm bends around (centre x, y; size w x h)."""
        self.static.append(obj(name, (x, y), [
            sprite(art, "scenery", tiled=(w, h)),
            {"type": "BoxCollider2D", "size": [w, h]},
            {"type": "SpriteOutline", "color": ARM_LIGHT}], layer="Obstacle"))
        return self.static_path(name)

    def post(self, name, x, y, r=0.3):
        """A round post the arm wraps around."""
        self.static.append(obj(name, (x, y), [
            sprite("post_round", "scenery", ppu=PPU * 0.6 / (2 * r)),
            {"type": "CircleCollider2D", "radius": r},
            {"type": "SpriteOutline", "color": ARM_LIGHT}], layer="Obstacle"))
        return self.static_path(name)

    def _danger(self, name, x, y, components, children=None, scale=None, **blockobj):
        fields = {"type": "BlockObj"}
        fields.update(blockobj)
        extra = {"scale": scale} if scale else {}
        self.static.append(obj(name, (x, y), components + [fields], children, **extra))
        return self.static_path(name)

    def laser(self, name, x1, x2, y):
        """A horizontal laser beam between two emitters; touching the beam loses."""
        w = abs(x2 - x1)
        cx = (x1 + x2) / 2
        self.static.append(obj(name + " Left", (min(x1, x2) - 0.2, y), [sprite("laser_emitter", "danger")]))
        self.static.append(obj(name + " Right", (max(x1, x2) + 0.2, y), [sprite("laser_emitter", "danger")],
                               scale=[-1, 1, 1]))
        return self._danger(name, cx, y, [sprite("laser_beam", "danger", tiled=(w, 0.25)),
                                          {"type": "BoxCollider2D", "size": [w, 0.1]}])

    def vlaser(self, name, x, y1, y2):
        """A vertical laser beam."""
        h = abs(y2 - y1)
        cy = (y1 + y2) / 2
        self.static.append(obj(name + " Bottom", (x, min(y1, y2) - 0.2), [sprite("laser_emitter", "danger")],
                               rotation=90))
        self.static.append(obj(name + " Top", (x, max(y1, y2) + 0.2), [sprite("laser_emitter", "danger")],
                               rotation=-90))
        beam = obj(name, (x, cy), [sprite("laser_beam", "danger", tiled=(h, 0.25)),
                                   {"type": "BoxCollider2D", "size": [h, 0.1]}, {"type": "BlockObj"}], rotation=90)
        self.static.append(beam)
        return self.static_path(name)

    def spikes(self, name, x, y, w):
        # The collider reaches most of the way up the points: touching the drawn tips loses.
        return self._danger(name, x, y, [sprite("spikes", "danger", tiled=(w, 0.5)),
                                         {"type": "BoxCollider2D", "size": [w, 0.4], "offset": [0, -0.03]}])

    def saw(self, name, x, y, r=0.4):
        return self._danger(name, x, y, [sprite("saw", "danger", ppu=PPU * 0.8 / (2 * r)),
                                         {"type": "CircleCollider2D", "radius": r * 0.9}])

    def dog(self, name, x, y, facing=1, scale=0.5):
        """A sleeping guard dog: wake it (touch any of it) and the job is over."""
        return self.guard_dog(name, x, y, facing, scale)

    def block(self, name, x, y, material="Wood", size=0.6, gravity="Down", art=None):
        """A loose block that falls, and floats, hangs or sinks in water by its material."""
        art = art or {"Wood": "block_wood", "Plastic": "block_plastic", "Metal": "block_metal"}[material]
        self.dynamic.append(obj(name, (x, y), [
            sprite(art, "loot", ppu=PPU * 0.6 / size),
            {"type": "Rigidbody2D", "mass": 1},
            {"type": "BoxCollider2D", "size": [size, size]},
            {"type": "Block", "material": material, "gravityType": gravity}], layer="Block"))
        return self.dynamic_path(name)

    def water(self, name, x, y, w, h):
        self.static.append(obj(name, (x, y), [
            sprite("water_tile", "loot", tiled=(w, h), color=[1, 1, 1, 0.75]),
            {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}], tag="Underwater", layer="Water"))
        return self.static_path(name)

    def rooftop(self, top=-3.3):
        """The roof the thief stands on, as the backdrop draws it, made solid: walls may stand on
        it and the arm cannot pass under them. Runs off every screen's sides and bottom."""
        self.static.append(obj("Rooftop", (0, (top - 7.0) / 2), [
            {"type": "BoxCollider2D", "size": [9.8, 7.0 + top]}], layer="Obstacle"))
        return self.static_path("Rooftop")

    def scenery(self, name, x, y, art, ppu=PPU, order="scenery", **extra):
        self.static.append(obj(name, (x, y), [sprite(art, order, ppu=ppu)], **extra))
        return self.static_path(name)

    def hint_path(self, name, points):
        """A dotted path shown when a hint is asked for (for hint_type ScenePath)."""
        kids = [obj(f"P{i}", p) for i, p in enumerate(points)]
        base = f"{self.root}/Playfield/Static/Hints/{name}"
        self.hints.append(obj(name, (0, 0), [
            {"type": "LineRenderer", "startWidth": 0.12, "endWidth": 0.12, "texture": "art/hint_dots.png",
             "textureMode": "Tile", "tileLength": 0.4, "sortingOrder": ORDER["hand"] + 1},
            {"type": "HintSetUp", "point": [f"{base}/P{i}" for i in range(len(points))], "line": base}], kids))

    def tutorial(self, key, english, y=-460):
        self.tut.append(
            {"name": "TutCanvas",
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                            {"type": "Canvas", "sortingOrder": -1}],
             "children": [{"name": "Label", "layer": "UI", "components": [
                 {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
                  "anchoredPosition": [0, y], "sizeDelta": [900, 240]},
                 # The ink rim keeps the line readable over stars, windows and lit walls.
                 {"type": "Text", "text": english, "font": "NotoSans-Bold", "fontSize": 60, "color": "#FFFFFF",
                  "alignment": "Centre", "raycastTarget": False, "outlineWidth": 7},
                 {"type": "LocalizationText", "id": key}]}]})

    # ---- output
    def _backdrop(self):
        """The backdrop art is one 9:16 screen; mirrored copies round it fill the taller and wider
        screens (up to 9:20 and 3:4) with no seam, since each edge meets its own reflection."""
        kids = []
        for i, (dx, dy) in enumerate([(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy]):
            kids.append(obj(f"Mirror {i + 1}", (dx * BACKDROP_W, dy * BACKDROP_H),
                            [sprite(self.backdrop, "backdrop", layer="Background")],
                            scale=[-1 if dx else 1, -1 if dy else 1, 1]))
        return obj("Backdrop", (0, 0), [sprite(self.backdrop, "backdrop", layer="Background")], kids)

    def win_events(self):
        """The win reads at once: the loot goes in the bag (and the arm back to the thief) as the
        win comes, with a sparkle and a chime at the bag; a level's own win fields come after."""
        fields = dict(self.win_fields)
        if self.thief_at:
            rig = self.static_path(RIG)
            fields["preWinACtion"] = [call(f"{rig}/Thief", "StowLoot.Stow")] + fields.get("preWinACtion", [])
            fields["winAction"] = [call(f"{rig}/Sparkle", "ParticleSystem.Play"),
                                   call(f"{rig}/WinChime", "PlaySfx.PlaySFX", 0)] + fields.get("winAction", [])
        return fields

    def to_json(self):
        static = [self._backdrop()]
        static += self._thief_objects() if self.thief_at else []
        static += self.static
        if self.hints:
            static.append(obj("Hints", (0, 0), [{"type": "Hints"}], self.hints))
        static.append(obj("WinLose", (0, -2), [{"type": "WinLoseController", **self.win_events()}]))
        mark_dangers(static, f"{self.root}/Playfield/Static")
        mark_dangers(self.dynamic, f"{self.root}/Playfield/Dynamic")
        soften_lights(static + self.dynamic)
        root = {"name": self.root,
                "components": [{"type": "BrainQuizLevelMap", "hintType": self.hint_type, "finishStr": self.finish,
                                **({"straightDragLesson": True} if self.straight_lesson else {})}],
                "children": [
                    {"name": "Playfield", "children": [
                        {"name": "Dynamic", "children": self.dynamic},
                        {"name": "Static", "children": static}]},
                    {"name": "Tut", "children": self.tut}]}
        return dump({"objects": [root]})

    # ---- levels 14 to 20

    def loose_saw(self, name, x, y, r=0.4, gravity="Up", **blockobj):
        """A saw blade that is itself a loose block: it falls its own way, and pushing it with the
        hand loses, so it can only be moved by pushing something else into it."""
        fields = {"type": "BlockObj"}
        fields.update(blockobj)
        self.dynamic.append(obj(name, (x, y), [
            sprite("saw", "danger", ppu=PPU * 0.8 / (2 * r)),
            {"type": "Rigidbody2D", "mass": 1},
            {"type": "CircleCollider2D", "radius": r * 0.9},
            {"type": "Block", "material": "Metal", "gravityType": gravity},
            fields], layer="Block"))
        return self.dynamic_path(name)

    def guard(self, name, x, y, facing=-1, scale=0.6, beam=2.4, clip=None):
        """A night guard standing at (x, y) (his feet) with his torch lit. The light is the
        danger: it follows the torch as he moves, and being caught in it wakes him up. `clip`, an
        animation clip on the guard's rig, can turn him about ("Guard" is his skeleton's path)."""
        rig = self.static_path(name)
        guard = f"{rig}/Guard"
        light = self.static_path(f"{name} Torch") + "/Light"
        h = beam * 150 / 280  # the light's art is 280 x 150, lit from the middle of its left edge
        # The light fades toward its far end; only the part that reads as lit catches the hand.
        reach = 0.8
        cone = [[0, 0.09 * h], [0, -0.09 * h], [0.98 * beam * reach, -(0.09 + 0.38 * reach) * h],
                [0.98 * beam * reach, (0.09 + 0.38 * reach) * h]]
        self.static.append(obj(name, (x, y), [{"type": "Animator", "clip": clip}] if clip else [], [
            obj("Guard", (0, 0), [
                {"type": "SkeletonAnimation", "skeletonData": "skeletons/guard.json", "animationName": "idle",
                 "loop": True},
                {"type": "SkeletonRenderer", "sortingOrder": ORDER["danger"], "hiddenSlots": ["beam"]},
                {"type": "AnimControll"}], scale=[scale * facing, scale, 1])]))
        caught = [call(guard, "AnimControll.SetAnimation", "alert")]
        if clip:
            caught.append({"target": rig, "set": "Animator.speed", "value": 0})
        self.static.append(obj(f"{name} Torch", (x, y), [
            {"type": "FollowBone", "skeletonAnimation": guard, "boneName": "beam", "boneName2": "torch"}], [
            obj("Light", (0, 0), [
                {"type": "PolygonCollider2D", "isTrigger": True, "points": cone},
                {"type": "BlockObj", "onTriggerCol": True, "preAction": caught}], [
                # Sprites are drawn centred: half a beam out, the glow starts at the torch.
                obj("Glow", (beam / 2, 0), [dict(sprite("guard_beam", "danger", ppu=280 / beam,
                                                        color=[1, 1, 1, 0.7]), sortingOrder=ORDER["danger"] - 1)])],
                rotation=90)]))
        return light

    def slant_laser(self, name, x1, y1, x2, y2):
        """A laser beam at any angle, from the emitter at (x1, y1) to the one at (x2, y2)."""
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        angle = math.degrees(math.atan2(dy, dx))
        self.static.append(obj(name + " Start", (x1 - 0.2 * ux, y1 - 0.2 * uy), [sprite("laser_emitter", "danger")],
                               rotation=round(angle, 3)))
        self.static.append(obj(name + " End", (x2 + 0.2 * ux, y2 + 0.2 * uy), [sprite("laser_emitter", "danger")],
                               rotation=round(angle + 180, 3)))
        self.static.append(obj(name, ((x1 + x2) / 2, (y1 + y2) / 2), [
            sprite("laser_beam", "danger", tiled=(length, 0.25)),
            {"type": "BoxCollider2D", "size": [length, 0.1]}, {"type": "BlockObj"}], rotation=round(angle, 3)))
        return self.static_path(name)

    def hanging_spikes(self, name, x, y, w):
        """Spikes on the underside of a ledge, points down; (x, y) is the middle of the strip."""
        return self._danger(name, x, y, [sprite("spikes", "danger", tiled=(w, 0.5)),
                                         {"type": "BoxCollider2D", "size": [w, 0.3], "offset": [0, -0.08]}],
                            scale=[1, -1, 1])
    # ---- levels 2-7
    # The drawn dog, head and all, in its own space (facing +x): dog() only covers the middle of
    # the body, so a hand on the dog's nose would not wake it.
    DOG_OUTLINE = [(-1.2, 0.05), (1.85, 0.05), (1.9, 0.9), (1.55, 1.55), (0.75, 1.55), (0.5, 1.2), (-1.1, 1.2),
                   (-1.25, 0.8)]

    def guard_dog(self, name, x, y, facing=1, scale=0.5):
        """A sleeping guard dog that wakes when the hand or arm touches any of it."""
        p = self.static_path(name)
        return self._danger(name, x, y, [
            {"type": "SkeletonAnimation", "skeletonData": "skeletons/guard_dog.json", "animationName": "idle",
             "loop": True},
            {"type": "SkeletonRenderer", "sortingOrder": ORDER["danger"]},
            {"type": "AnimControll"},
            {"type": "PolygonCollider2D", "points": [list(q) for q in self.DOG_OUTLINE]}],
            preAction=[call(p, "AnimControll.SetAnimation", "alert")], scale=[scale * facing, scale, 1])

    def switch(self, name, x, y, width=0.7, art="button_red", pressed="button_red_pressed", plate="block_metal"):
        """A button on a metal plate for a level won by touching it (thief(..., TouchOnly=True)).
        Returns the calls that show it pressed, for the hand's grapBack."""
        ppu = 240 / width  # the button art is 240 px wide
        if plate:
            self.static.append(obj(name + " Plate", (x, y), [sprite(plate, "scenery", ppu=124 / (width * 1.15))]))
        self.dynamic.append(obj(name, (x, y), [
            sprite(art, "loot", ppu=ppu),
            {"type": "BoxCollider2D", "isTrigger": True, "size": [width, width * 0.55]},
            {"type": "HandGrap"}], layer="Target"))
        return [call(self.dynamic_path(name), "SpriteRenderer.SetSprite", f"art/{pressed}.png")]

    def wall_spikes(self, name, face_x, y, h, points=-1):
        """Spikes along a wall's side face at face_x, pointing -x (points=-1) or +x; h tall, centred on y."""
        rot = 90 if points < 0 else -90
        self.static.append(obj(name, (face_x + 0.25 * points, y), [
            sprite("spikes", "danger", tiled=(h, 0.5)),
            {"type": "BoxCollider2D", "size": [h, 0.3], "offset": [0, -0.08]},
            {"type": "BlockObj"}], rotation=rot))
        return self.static_path(name)

    def ramp(self, name, x, y, w, h, angle, art="wall_stone"):
        """A wall (centre x, y; w x h) turned by angle degrees, anticlockwise: a chute for blocks."""
        self.static.append(obj(name, (x, y), [
            sprite(art, "scenery", tiled=(w, h)),
            {"type": "BoxCollider2D", "size": [w, h]},
            {"type": "SpriteOutline", "color": ARM_LIGHT}], layer="Obstacle", rotation=angle))
        return self.static_path(name)

    def spiked_block(self, name, x, y, size=0.55, gravity="Down", friction=None, rotation=0):
        """A loose metal block with spikes on every side: it falls like any block and loses the
        level when it meets the hand or the arm."""
        s = 384  # spikes at half their size
        half = size / 2
        # Each strip's plate hides behind the block; only the points show.
        at = half + 0.035
        sides = [((0, at), 0), ((-at, 0), 90), ((0, -at), 180), ((at, 0), -90)]
        kids = [obj(f"Spikes {i}", p, [sprite("spikes", "danger", ppu=s, tiled=(size * 0.9, 0.25))], rotation=r)
                for i, (p, r) in enumerate(sides)]
        box = {"type": "BoxCollider2D", "size": [size + 0.16, size + 0.16]}
        if friction is not None:
            box["material"] = {"friction": friction, "bounciness": 0}
        self.dynamic.append(obj(name, (x, y), [
            sprite("block_metal", "loot", ppu=124 / size),
            {"type": "Rigidbody2D", "mass": 1},
            box,
            {"type": "Block", "material": "Metal", "gravityType": gravity},
            {"type": "BlockObj"}], kids, layer="Block", rotation=rotation))
        return self.dynamic_path(name)
    # ---- pieces for levels 8 to 13
    def ceiling_spikes(self, name, x, y, w):
        """Spikes hanging under a ceiling, points down."""
        self.static.append(obj(name, (x, y), [
            sprite("spikes", "danger", tiled=(w, 0.5)),
            {"type": "BoxCollider2D", "size": [w, 0.3], "offset": [0, -0.08]},
            {"type": "BlockObj"}], rotation=180))
        return self.static_path(name)

    def pole_saw(self, name, x, top, bottom, clip, r=0.45):
        """A spinning saw that an animation clip runs up and down a pole from top to bottom.

        The clip moves the child "Saw" (local y 0 is the top of the pole); the collider follows it.
        """
        h = top - bottom
        rig = self.static_path(name)
        saw = obj("Saw", (0, 0), [
            {"type": "CircleCollider2D", "radius": r * 0.9},
            {"type": "BlockObj"}], [
            obj("Blade", (0, 0), [sprite("saw", "danger", ppu=PPU * 0.8 / (2 * r)),
                                   {"type": "Animator", "clip": "anim/saw_spin.json"}])])
        self.static.append(obj(name, (x, top), [{"type": "Animator", "clip": clip}], [
            obj("Pole", (0, -h / 2), [sprite("rail", "scenery", tiled=(h, 0.17))], rotation=90),
            saw]))
        return f"{rig}/Saw"

    def tutorial_low(self, key, english, y=220):
        """A tutorial line anchored to the bottom of the screen (y canvas pixels up from it), for
        levels whose top is busy."""
        self.tutorial(key, english)
        label = self.tut[-1]["children"][0]["components"][0]
        label["anchorMin"] = label["anchorMax"] = [0.5, 0]
        label["anchoredPosition"] = [0, y]

    # ---- levels 21-25

    def blade_on_swing(self, weight_path, r=0.4):
        """Hangs a spinning saw blade on a swing's weight in place of its iron ball (make the swing
        with radius=r, so its chain stops at the blade's rim). The weight stays the danger; its
        collider shrinks to the blade's teeth."""
        pivot_name, _, child = weight_path[len(self.static_path("")):].partition("/")
        pivot = next(o for o in self.static if o["name"] == pivot_name)
        weight = next(c for c in pivot["children"] if c["name"] == child)
        ball = next(c for c in weight["components"] if c["type"] == "CircleCollider2D")
        weight["components"] = [c for c in weight["components"] if c["type"] != "SpriteRenderer"]
        ball["radius"] = round(r * 0.9, 4)
        # The chain runs on to the blade's rim (the ball's eye sat higher).
        length = -(weight["position"][1] + ball["offset"][1])
        chain = next(c for c in pivot["children"] if c["name"] == "Chain")
        eye = round(length - r, 4)
        chain["position"][1] = round(-eye / 2, 4)
        chain["components"][0]["size"][1] = eye
        weight.setdefault("children", []).append(
            obj("Blade", tuple(ball["offset"]), [sprite("saw", "danger", ppu=PPU * 0.8 / (2 * r)),
                                                 {"type": "Animator", "clip": "anim/saw_spin.json"}]))
        return weight_path

    def corner_piece(self, name, x, y, size=0.6):
        """A wooden piece the finger drags about and leaves where it is dropped; it is solid, and
        the arm bends around it like a wall. Its corners ride nowhere: place it, then reach."""
        path = self.dynamic_path(name)
        self.dynamic.append(obj(name, (x, y), [
            sprite("draggable_piece", "loot", ppu=164 / size),
            {"type": "BoxCollider2D", "size": [round(size * 0.85, 4), round(size * 0.85, 4)]},
            {"type": "DragableInf"},
            {"type": "SpriteOutline", "color": ARM_LIGHT}], layer="Obstacle"))
        return path
