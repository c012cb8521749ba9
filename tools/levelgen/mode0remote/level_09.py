"""Going around, the other way: the shelf runs off the right edge this time, so the way onto it
is round its near end, between the thief and the beam behind him."""
from kit import Level


def build():
    L = Level(9, "The long way round paid off.", backdrop="level_museum_bg")
    L.thief(-1.5, -3.2)
    L.wall("Shelf", 2.55, 0.0, 6.9, 0.4, "wall_stone")
    L.ceiling_spikes("Spikes", 1.15, -0.45, 2.8)
    L.loot("Vase", 1.1, 0.54, "vase")
    L.vlaser("Side Laser", -2.45, -3.2, 1.6)
    return L
