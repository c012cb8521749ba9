"""Round the post: the laser cuts the straight way to the bag; swing the hook up past the post's
far side so the rope wraps it and stays clear of the beam."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(2, "Wrapped up nicely.")
    L.thief(-1.6, -3.4)
    # The beam stops short of the post: the way round is on the post's far side.
    L.laser("Laser", -4.9, 0.7, -0.4)
    L.rope_post("Post", 1.4, -0.4, r=0.3)
    L.scenery("Shelf", -1.3, 1.05, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", -1.3, 1.75, "Follow", art="loot_moneybag")
    L.tutorial("/Tutorial/Rope2", "Wrap the rope around the post!")
    return L
