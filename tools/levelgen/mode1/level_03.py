"""Fly across: the ring hangs over the far ledge; hook it and the thief flies over on the rope.
The beam that guards the pit rises too high for a rope cast straight at the ring: cast up, over
the post above the pit, and down to the ring, and the thief flies the same way."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(3, "Flew right over.")
    L.wall("Near Ledge", -2.875, -3.4, 4.05, 2.0, "wall_stone")
    L.thief(-1.8, -2.4)
    L.spikes("Pit Spikes", 0.075, -4.15, 1.85)
    L.wall("Far Ledge", 1.9, -2.4, 1.8, 4.0, "wall_stone")
    # The beam rises from the pit floor; only a rope bent over the post clears it.
    L.vlaser("Pit Laser", 0.25, -3.9, 0.5)
    L.rope_post("Post", 0.25, 1.3, r=0.3)
    L.target("Ring", 1.6, 0.2, "Static")
    L.tutorial("/Tutorial/Rope3", "Hook the ring. The thief flies to it!")
    return L
