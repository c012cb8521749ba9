"""One cast: hook the money bag and let go; the laser takes the rope if it strays left."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(1, "The bag is yours.", straight_lesson=True)
    L.thief(-1.6, -3.4)
    L.scenery("Pedestal", 1.3, 0.65, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", 1.3, 1.35, "Follow", art="loot_moneybag")
    L.laser("Laser", -4.9, -0.4, 0.4)
    L.tutorial("/Tutorial/Rope1", "Drag the hook to the loot, then let go!")
    return L
