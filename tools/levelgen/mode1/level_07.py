"""A short rope: the saw blocks the straight cast to the bag, and of the two posts that take the
rope round it, the roomy far one is more rope than there is. Only the tight near one fits."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(7, "Not an inch to spare.")
    L.thief(-0.45, -3.9, limit=6.6)
    L.saw("Saw", 0.0, -0.3, r=0.6)
    L.rope_post("Near Post", 1.12, -0.3)
    L.rope_post("Far Post", -2.05, -0.3)
    L.scenery("Pedestal", 0.0, 2.0, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", 0.0, 2.7, "Follow", art="loot_moneybag")
    return L
