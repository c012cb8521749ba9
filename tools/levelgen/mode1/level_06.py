"""Both bags at once: the hook brings home whatever it meets on the way back, and it must bring
both. Hook the far bag with the rope round the post, so the way home runs over the near one."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(6, "Two for the price of one.")
    L.thief(-1.6, -3.4)
    L.rope_post("Post", 1.3, 1.4, r=0.3)
    L.scenery("Shelf", -1.2, 1.7, "crate_wall", ppu=192 / 0.9)
    L.target("Far Bag", -1.2, 2.4, "MultiObject", art="loot_moneybag")
    L.target("Near Bag", 0.3, -1.0, "MultiObject", art="loot_gold")
    # Below the shelf: at the top the text would cover the far bag.
    L.tutorial("/Tutorial/Tut4", "Grab both items and bring them home!", y=-880)
    return L
