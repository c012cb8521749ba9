"""A guard on a balcony keeps his torch on the ring for a few seconds, turns his back for two,
and turns round again. Wait out of the light, under the ring's stand, reach in while he looks
away, and be home before he turns back."""
from kit import Level


def build():
    L = Level(18, "He never saw a thing.")
    L.thief(-1.6, -3.2)
    L.wall("Balcony", 1.6, 0.55, 1.2, 0.3, "wall_stone")
    L.wall("Balcony Post", 1.6, -1.35, 0.3, 3.5, "wall_stone")
    L.guard("Guard", 1.6, 0.7, beam=3.0, clip="anim/guard_turns.json")
    L.wall("Stand", -0.8, 0.9, 0.8, 0.8, "crate_wall")
    L.loot("Ring", -0.8, 1.65, "ring")
    return L
