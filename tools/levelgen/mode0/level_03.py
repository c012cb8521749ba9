"""A laser curtain hangs from a slab in front of the vase: the safe way is over the slab and in
from the far side."""
from kit import Level


def build():
    L = Level(3, "Not one beam was broken.", backdrop="level_museum_bg")
    L.thief(-1.6, -3.25)
    L.wall("Slab", -0.25, -0.35, 1.5, 0.5, art="wall_stone")
    # Floor to slab: the straight way to the vase always crosses it.
    L.vlaser("Laser", -0.75, -3.1, -0.7)
    # On the museum's own pedestal, under the slab's far end.
    L.loot("Vase", 0.0, -1.66, "vase", size=0.7)
    L.tutorial("/Tutorial/Tut3", "Keep the hand away from dangers!", y=-380)
    return L
