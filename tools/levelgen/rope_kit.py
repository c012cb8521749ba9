"""Building blocks of the rope levels: the thief with his rope, round posts the rope wraps around,
targets the hook catches, and the dangers of the hand levels, written out in the scene format.

Each level lives in its own file under mode1/ (level_NN.py with a build() that returns a
RopeLevel); build.py writes them all to assets/levels/Mode1/. Coordinates are world units: the
camera shows x -2.8..2.8 and y -5..5 on a 9:16 phone; the HUD covers y above 3.8.

    L = RopeLevel(1, "Got it!")
    L.thief(-1.6, -3.4)                         # feet at (x, y), facing +x
    L.rope_post("Post", 0.4, -0.5, r=0.3)       # the rope bends round it
    L.target("Bag", 1.3, 1.2, "Follow", art="loot_moneybag")
    L.laser("Laser", -2.4, -0.5, 0.2)           # touching it loses; the rope goes home
    L.tutorial("/Tutorial/Rope1", "Drag the hook to the loot, then let go!")

A tutorial key must be in every vocabulary of assets/locales (the vocabulary lint checks).

Target kinds: Follow (pulled home on the rope), Static (the thief flies to it), OneTouch (the rope
comes home, the target's events run), MultiTouch (as OneTouch, then the rope can be cast again),
MultiObject (every one of them the head touches on the way home comes along; all must be
brought home). A target's action wins the level unless `wins=False`.
"""
from kit import ORDER, PPU, RIG, THIEF_SCALE, Level, call, obj, place_thief, pos3, set_active, sprite, win_pieces

ROPE_COLOR = "#C9A06A"     # the light rope strip tinted to hemp
CONNECT_COLOR = "#7BE08A"  # the hook is over something it can catch
# The thief's right hand (bone r_arm5) in his own space in the idle pose; the rope starts there.
HAND = (0.85, 1.05)
# Where the hook hangs before the first cast, from the hand (world units, facing +x).
HOOK_REST = (0.22, -0.3)
HOOK_RADIUS = 0.16
TARGET_KINDS = ("Follow", "Static", "OneTouch", "MultiTouch", "MultiObject")
ROPE_RIG = "prefabs/thief/RopeRig.json"


def set_field(target, field, value):
    return {"target": target, "set": field, "value": value}


def rope_rig():
    """The thief with his rope, at the origin facing +x; a level places him (RopeLevel.thief)."""
    s = THIEF_SCALE
    thief_p = f"{RIG}/Thief"
    rope_p = f"{thief_p}/Rope"
    head_p = f"{rope_p}/Head"
    rest = (round(HAND[0] * s + HOOK_REST[0], 4), round(HAND[1] * s + HOOK_REST[1], 4))
    thief_fields = {
        "type": "ThiefControll",
        "rope": rope_p,
        "main": f"{thief_p}/Body",
        "anim_main": f"{thief_p}/Body",
        "armBoneName": "r_arm5",
        "CustomHand": True,
        "customHandPos": [rest[0], rest[1], 0],
        "objs": 0,
        "startAction": [],
        "loseAction": [call(thief_p, "ThiefControll.ChangeToLose")],
    }
    rope_fields = {
        "type": "RopeController",
        "ropeHead": head_p,
        "ropeLine": rope_p,
        "ropeCollider": f"{rope_p}/Segment",
        "ropeRigi": f"{rope_p}/Segment",
        "ropeKinematicTrigger": f"{rope_p}/Along",
        "handImgObj": f"{head_p}/Hook",
        "targetHolder": f"{head_p}/Holder",
        "correct": "sounds/correct.wav",
        "stretch": "sounds/stretch.wav",
        "unConnectColor": ROPE_COLOR,
        "connectColor": CONNECT_COLOR,
        "speedBack": 0.05,
        # The hook closes half its gap to the finger each physics step (the engine's 3 took a
        # tenth of a second to close 6 %): a finger lifted on the target finds the hook on it.
        "headMoveSpeed": 25,
    }
    probe = {"type": "Rigidbody2D", "gravityScale": 0, "sleepMode": "NeverSleep"}
    rope = obj("Rope", (0, 0), [
        {"type": "LineRenderer", "positions": [[rest[0], rest[1], 0], [rest[0], rest[1], 0]],
         "startWidth": 0.09, "endWidth": 0.08, "startColor": ROPE_COLOR, "endColor": ROPE_COLOR,
         "texture": "art/rope.png", "textureMode": "Tile", "tileLength": 0.45,
         # Behind the thief: a rope cast up past him runs behind his head, not across his face,
         # and starts hidden in the hand that holds it.
         "sortingOrder": ORDER["thief"] - 1},
        rope_fields], [
        # The head: a probe that sees targets, posts and dangers; solid while dragged.
        obj("Head", rest, [
            dict(probe, constraints="FreezeRotation"),
            {"type": "CircleCollider2D", "radius": HOOK_RADIUS, "isTrigger": True},
            {"type": "RopeHead", "ropeController": rope_p}], [
            obj("Hook", (0, 0), [sprite("rope_hook", "hand", ppu=PPU * 1.1)]),
            obj("Holder", (0, 0))], tag="Hand", layer="Hand"),
        # The last segment, solid against the posts; placed by the rope every step.
        obj("Segment", (0, 0), [probe, {"type": "EdgeCollider2D", "points": [[0, 0], [0.01, 0]]}],
            tag="RopCollider", layer="Rope"),
        # The whole rope as a trigger, for the dangers.
        obj("Along", (0, 0), [dict(probe, constraints="FreezeAll"),
                              {"type": "EdgeCollider2D", "isTrigger": True, "points": [[0, 0], [0.01, 0]]}],
            tag="Rope", layer="Rope")])
    body = obj("Body", (0, 0), [
        {"type": "SkeletonAnimation", "skeletonData": "skeletons/thief.json", "animationName": "idle", "loop": True},
        {"type": "SkeletonRenderer", "sortingOrder": ORDER["thief"]},
        {"type": "AnimControll"}], scale=[s, s, 1])
    # At the win what the hook brought home goes in the bag, then he celebrates.
    stow = {"type": "StowLoot", "ani": f"{thief_p}/Body", "holder": f"{head_p}/Holder",
            "onStowed": [call(thief_p, "ThiefControll.ChangeToWin")]}
    # The body must stay the thief's first child: it is what flies to a Static target.
    thief = obj("Thief", (0, 0), [thief_fields, stow], [body, rope])
    shade = obj("Shade", (0.05, 0.02), [sprite("shadow", "scenery", color=[1, 1, 1, 0.6])])
    return {"objects": [obj(RIG, (0, 0), children=[shade, thief] + win_pieces(f"{thief_p}/Body"))]}


class RopeLevel(Level):
    def __init__(self, n, finish, hint_type="Text", backdrop="level_museum_bg", straight_lesson=False):
        super().__init__(n, finish, hint_type=hint_type, backdrop=backdrop, straight_lesson=straight_lesson)
        self.rope_fields = {}
        self.limit = None
        self.multi = 0

    # ---- paths
    @property
    def rope_path(self):
        return f"{self.thief_path}/Rope"

    @property
    def head_path(self):
        return f"{self.rope_path}/Head"

    # ---- the thief and his rope
    def thief(self, x, y, facing=1, limit=None, **rope_fields):
        """The thief standing at (x, y) (his feet), facing +x (1) or -x (-1).

        limit: a length the rope may not exceed (it turns red at the limit). Other keywords set
        RopeController fields (speedBack, headMoveSpeed, ...)."""
        self.thief_at = (x, y, facing)
        self.limit = limit
        self.rope_fields = rope_fields

    def hook_rest(self):
        x, y, facing = self.thief_at
        hx, hy = x + HAND[0] * THIEF_SCALE * facing, y + HAND[1] * THIEF_SCALE
        return (round(hx + HOOK_REST[0] * facing, 4), round(hy + HOOK_REST[1], 4))

    def _thief_objects(self):
        x, y, facing = self.thief_at
        rope_p = self.rope_path
        rest = self.hook_rest()
        thief_fields = {
            "customHandPos": [rest[0], rest[1], 0],
            "loseAction": [call(self.thief_path, "ThiefControll.ChangeToLose"),
                           call(self.winlose, "WinLoseController.OnLose")],
        }
        if self.multi:
            thief_fields["objs"] = self.multi
        if self.limit is not None:
            # The rope's set-up turns the limit off; the first drag turns it on.
            thief_fields["startAction"] = [set_field(rope_p, "RopeController.isLimitRope", True),
                                           set_field(rope_p, "RopeController.maxRopeLength", float(self.limit))]
        overrides = place_thief(x, y, facing, body="Thief/Body")
        overrides["Thief"]["components"] = {"ThiefControll": thief_fields}
        rope = {"LineRenderer": {"positions": [[rest[0], rest[1], 0], [rest[0], rest[1], 0]]}}
        if self.rope_fields:
            rope["RopeController"] = dict(self.rope_fields)
        overrides["Thief/Rope"] = {"components": rope}
        overrides["Thief/Rope/Head"] = {"position": pos3(rest[0] - x, rest[1] - y)}
        return [{"prefab": ROPE_RIG, "overrides": overrides}]

    # ---- pieces
    def rope_post(self, name, x, y, r=0.3):
        """A round post the rope wraps around."""
        self.static.append(obj(name, (x, y), [
            sprite("rope_post", "scenery", ppu=56 / r),
            {"type": "CircleCollider2D", "radius": r},
            {"type": "Obstance"}], layer="Obstacle"))
        return self.static_path(name)

    def target(self, name, x, y, type="Follow", art=None, size=0.6, wins=True, pre=None, action=None):
        """Something the hook catches. art: a sprite of art/ (a loot picture; the gold ring for a
        Static target by default). wins: its action wins the level (after `action`)."""
        assert type in TARGET_KINDS, f"unknown target kind {type}"
        art = art or ("rope_target_ring" if type == "Static" else "loot_moneybag")
        after = list(action or [])
        if wins:
            after += [call(self.winlose, "WinLoseController.OnWin")]  # the win pose follows the stow
        if type == "MultiObject":
            self.multi += 1
        self.dynamic.append(obj(name, (x, y), [
            sprite(art, "loot", ppu=PPU * 0.6 / size),
            {"type": "CircleCollider2D", "isTrigger": True, "radius": size * 0.42},
            {"type": "GrapObj", "grapType": type, "preAction": list(pre or []), "action": after}], layer="Target"))
        return self.dynamic_path(name)

    def _danger(self, name, x, y, components, children=None, scale=None, **blockobj):
        # A rope that touches a danger goes home the losing way.
        blockobj.setdefault("handBack", True)
        return super()._danger(name, x, y, components, children, scale, **blockobj)

    # ---- levels 2-6
    def rope_switch(self, name, x, y, type="OneTouch", width=0.7, art="button_red", pressed="button_red_pressed",
                    plate="block_metal", wins=True, action=None):
        """A button on a metal plate that the hook presses: it shows pressed as the rope lets go,
        and its action (then the win, unless wins=False) runs when the rope is home."""
        assert type in ("OneTouch", "MultiTouch"), "a button is touched, not carried"
        if plate:
            self.static.append(obj(name + " Plate", (x, y), [sprite(plate, "scenery", ppu=124 / (width * 1.15))]))
        p = self.dynamic_path(name)
        after = list(action or [])
        if wins:
            after += [call(self.winlose, "WinLoseController.OnWin")]  # the win pose follows the stow
        self.dynamic.append(obj(name, (x, y), [
            sprite(art, "loot", ppu=240 / width),  # the button art is 240 px wide
            # Wider than the hook's reach of a round target: the whole plate counts.
            {"type": "BoxCollider2D", "isTrigger": True, "size": [width, width * 0.8]},
            {"type": "GrapObj", "grapType": type,
             "preAction": [call(p, "SpriteRenderer.SetSprite", f"art/{pressed}.png")], "action": after}],
            layer="Target"))
        return p

    def beam_off(self, laser_path):
        """The calls that switch a laser() beam off (its emitters stay, dark ends of a dead beam)."""
        return [set_active(laser_path, False)]
