"""Going around: straight up the vase is behind a row of spikes; round the shelf's end it is an easy reach."""
from kit import Level


def build():
    L = Level(9, "The long way round paid off.", backdrop="level_museum_bg")
    L.thief(-1.5, -3.2)
    # the shelf runs on past the left edge of the screen: the way onto it is round its right end
    L.wall("Shelf", -2.55, 0.0, 6.9, 0.4, "wall_stone")
    L.ceiling_spikes("Spikes", -1.15, -0.45, 2.8)
    L.loot("Vase", -1.1, 0.54, "vase")
    # the way round is a narrow one
    L.vlaser("Side Laser", 1.8, -3.2, 1.6)
    L.tutorial("/Tutorial/Tut9", "Think first, then move!")
    return L
