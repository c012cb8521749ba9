"""Posts, the other way about: each beam runs from its post to the far edge, so the arm snakes
round the left post first, then the right one, up to the painting on the left."""
from kit import Level


def build():
    L = Level(12, "Bent, not broken.", backdrop="level_museum_bg")
    L.thief(-1.55, -3.2)
    L.post("Left Post", -1.1, -0.3, 0.4)
    L.laser("Low Laser", -0.9, 6.0, -0.3)
    L.post("Right Post", 1.1, 1.5, 0.4)
    L.laser("High Laser", -6.0, 0.9, 1.5)
    L.loot("Painting", -1.2, 2.8, "painting", size=0.75)
    return L
