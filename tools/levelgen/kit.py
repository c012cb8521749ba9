"""Building blocks of the hand levels: the thief with his stretching arm, loot, walls, posts,
dangers, water and blocks, written out in the scene format.

Each level lives in its own file under mode0/ (level_NN.py with a build() that returns a Level);
build.py writes them all to assets/levels/. Coordinates are world units: the camera shows
x -2.8..2.8 and y -5..5 on a 9:16 phone; the HUD covers y above 4.
"""
import json
import math

THIEF_SCALE = 0.55
SKELETON_UNIT = 0.01  # skeleton pixels per world unit at scale 1
# The right shoulder (bone r_arm3) and the idle hand (r_arm5) in the thief's own space.
SHOULDER = (0.66, 1.96)
REST = (0.85, 1.05)
ARM_COLOR = "#515F99"  # tints the light sleeve strip to the jumper's navy
PPU = 192  # the art is drawn at 192 px per world unit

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


def call(target, method, *args):
    return {"target": target, "call": method, "args": list(args)}


def set_active(target, on):
    return {"target": target, "call": "GameObject.SetActive", "args": [on]}


class Level:
    def __init__(self, n, finish, hint_type="Text", backdrop="level_night_bg"):
        self.n = n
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
        return self.static_path("Thief")

    @property
    def arm_path(self):
        return self.static_path("Arm")

    # ---- the thief and his arm
    def thief(self, x, y, facing=1, **hand_fields):
        """The thief standing at (x, y) (his feet), facing +x (1) or -x (-1)."""
        self.thief_at = (x, y, facing)
        self.hand_fields = hand_fields

    def _thief_objects(self):
        x, y, facing = self.thief_at
        s = THIEF_SCALE
        thief = obj("Thief", (x, y), [
            {"type": "SkeletonAnimation", "skeletonData": "skeletons/thief.json", "animationName": "idle", "loop": True},
            {"type": "SkeletonRenderer", "sortingOrder": ORDER["thief"],
             "hiddenSlots": ["r_arm_upper", "r_arm_lower", "r_hand"]},
            {"type": "AnimControll"}],
            [obj("Shoulder", SHOULDER), obj("Rest", REST)], scale=[s * facing, s, 1])
        shade = obj("Shade", (x + 0.05 * facing, y + 0.02), [sprite("shadow", "scenery", color=[1, 1, 1, 0.6])])
        thief_p = self.thief_path
        fields = {
            "type": "HandControll",
            "handPos": f"{self.arm_path}/Hand",
            "OriginalHandPos": f"{thief_p}/Shoulder",
            "line": self.arm_path,
            "lineCol": self.arm_path,
            "ani": thief_p,
            "hand": ARM_COLOR,
            "handSc": f"{self.arm_path}/Hand",
            "handStreSFx": f"{self.arm_path}/StretchSound",
            "GrapBackSFx": f"{self.arm_path}/GrabSound",
            "gameplay": ["Obstacle"],
            "speed": 50,
            "DrawSpeed": 12,
            "Oldpos": f"{thief_p}/Rest",
            "shade": self.static_path("Shade"),
            "startClick": [call(thief_p, "AnimControll.SetAnimation", "stealing")],
            "onWin": [call(thief_p, "AnimControll.SetAnimation", "win"), call(self.winlose, "WinLoseController.OnWin")],
            "onLose": [call(thief_p, "AnimControll.SetAnimation", "lose"), call(self.winlose, "WinLoseController.OnLose")],
            "handBack": [call(thief_p, "AnimControll.SetAnimation", "steal_lose")],
        }
        fields.update(self.hand_fields)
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
        return [shade, thief, arm]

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
            {"type": "SpriteOutline", "color": "#00FFFF"}], layer="Obstacle"))
        return self.static_path(name)

    def post(self, name, x, y, r=0.3):
        """A round post the arm wraps around."""
        self.static.append(obj(name, (x, y), [
            sprite("post_round", "scenery", ppu=PPU * 0.6 / (2 * r)),
            {"type": "CircleCollider2D", "radius": r},
            {"type": "SpriteOutline", "color": "#00FFFF"}], layer="Obstacle"))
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
        return self._danger(name, x, y, [sprite("spikes", "danger", tiled=(w, 0.5)),
                                         {"type": "BoxCollider2D", "size": [w, 0.3], "offset": [0, -0.08]}])

    def saw(self, name, x, y, r=0.4):
        return self._danger(name, x, y, [sprite("saw", "danger", ppu=PPU * 0.8 / (2 * r)),
                                         {"type": "CircleCollider2D", "radius": r * 0.9}])

    def dog(self, name, x, y, facing=1, scale=0.5):
        """A sleeping guard dog: wake it and the job is over."""
        p = self.static_path(name)
        return self._danger(name, x, y, [
            {"type": "SkeletonAnimation", "skeletonData": "skeletons/guard_dog.json", "animationName": "idle",
             "loop": True},
            {"type": "SkeletonRenderer", "sortingOrder": ORDER["danger"]},
            {"type": "AnimControll"},
            {"type": "BoxCollider2D", "size": [1.3, 0.6], "offset": [0, 0.3]}],
            preAction=[call(p, "AnimControll.SetAnimation", "alert")], scale=[scale * facing, scale, 1])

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

    def scenery(self, name, x, y, art, ppu=PPU, order="scenery", **extra):
        self.static.append(obj(name, (x, y), [sprite(art, order, ppu=ppu)], **extra))
        return self.static_path(name)

    def hint_path(self, name, points):
        """A dotted path shown when a hint is asked for (for hint_type ScenePath)."""
        kids = [obj(f"P{i}", p) for i, p in enumerate(points)]
        base = f"{self.root}/Playfield/Static/Hints/{name}"
        self.hints.append(obj(name, (0, 0), [
            {"type": "LineRenderer", "startWidth": 0.12, "endWidth": 0.12, "texture": "art/tut_dot.png",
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
                 {"type": "Text", "text": english, "font": "NotoSans-Bold", "fontSize": 60, "color": "#FFFFFF",
                  "alignment": "Centre", "raycastTarget": False},
                 {"type": "LocalizationText", "id": key}]}]})

    # ---- output
    def to_json(self):
        static = [obj("Backdrop", (0, 0), [sprite(self.backdrop, "backdrop", layer="Background")])]
        static += self._thief_objects() if self.thief_at else []
        static += self.static
        if self.hints:
            static.append(obj("Hints", (0, 0), [{"type": "Hints"}], self.hints))
        static.append(obj("WinLose", (0, -2), [{"type": "WinLoseController", **self.win_fields}]))
        root = {"name": self.root,
                "components": [{"type": "BrainQuizLevelMap", "hintType": self.hint_type, "finishStr": self.finish}],
                "children": [
                    {"name": "Playfield", "children": [
                        {"name": "Dynamic", "children": self.dynamic},
                        {"name": "Static", "children": static}]},
                    {"name": "Tut", "children": self.tut}]}
        return json.dumps({"objects": [root]}, indent=1, ensure_ascii=False) + "\n"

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
