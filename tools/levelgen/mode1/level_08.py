"""Two posts, two lasers, each beam running out to a post: the rope has to snake round the
bottom post one way and the top post the other, an S, to reach the bag above the top beam."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(8, "Round and round it goes.")
    L.thief(-0.45, -3.9)
    L.laser("Low Laser", -4.9, 0.55, -1.3)
    L.rope_post("Low Post", 1.3, -1.3)
    L.laser("High Laser", -0.55, 4.9, 1.0)
    L.rope_post("High Post", -1.3, 1.0)
    L.scenery("Pedestal", 1.3, 2.0, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", 1.3, 2.7, "Follow", art="loot_moneybag")
    return L
