"""Two things on one slab: the crown is nearer round the slab's left end, but only the way round
its right end runs over the ring, and the hand picks up what it passes on its way home."""
from kit import Level


def build():
    L = Level(4, "Both of them, in one go.")
    L.thief(-1.5, -3.2, requireObj=2)
    L.wall("Slab", 0.2, -0.2, 2.4, 0.5)
    L.loot("Crown", -0.3, 0.4, "crown", size=0.75)
    L.loot("Ring", 1.05, 0.36, "ring", size=0.6)
    L.tutorial("/Tutorial/Tut4", "Grab both items and bring them home!", y=-380)
    return L
