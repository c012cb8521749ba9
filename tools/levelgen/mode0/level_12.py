"""Posts: two beams, each run out to a post; the arm snakes round one post, then the other, to the top."""
from kit import Level


def build():
    L = Level(12, "Bent, not broken.", backdrop="level_museum_bg")
    L.thief(-1.55, -3.2)
    # each beam runs from past the screen's edge to an emitter on its post: round the post is the
    # only way past the beam
    L.post("Right Post", 1.1, -0.3, 0.4)
    L.laser("Low Laser", -6.0, 0.9, -0.3)
    L.post("Left Post", -1.1, 1.5, 0.4)
    L.laser("High Laser", -0.9, 6.0, 1.5)
    L.loot("Painting", 1.2, 2.8, "painting", size=0.75)
    return L
