"""Down in one trip: the thief stands high on the right, and three pieces lie on a zigzag below
him. Cast left round the left post, back right round the low post and on to the crown: on the
way home the rope sweeps the diamond and the ring along with it."""
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(3, "All the way down.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.wall("High Ledge", 3.2, 0.3, 3.6, 0.6, S)
    L.thief(1.75, 0.6, facing=-1)
    L.rope_post("Left Post", -1.9, -0.6, r=0.3)
    L.rope_post("Low Post", 1.85, -2.3, r=0.3)
    L.saw("Saw", -0.45, -0.75, r=0.4)
    L.target("Ring", -0.35, 0.3, "MultiObject", art="loot_ring", size=0.55)
    L.target("Diamond", 0.25, -1.6, "MultiObject", art="loot_diamond", size=0.55)
    L.scenery("Stand", -1.5, -3.47, "crate_wall", ppu=192 / 0.6)
    L.target("Crown", -1.5, -3.0, "MultiObject", art="loot_crown", size=0.65)
    L.hint_path("Zigzag", [(1.05, 0.85), (-1.9, -0.2), (-2.35, -0.7), (-1.4, -1.2), (1.9, -1.9), (2.3, -2.4),
                            (1.5, -2.8), (-1.5, -3.0)])
    return L
