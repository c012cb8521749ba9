"""The vault opens at the top right, and its beam guards the right side: the way in is up the
thief's own side, over the roof and down through the opening."""
from kit import Level


def build():
    L = Level(14, "The long way paid off.")
    L.thief(-1.6, -3.2)
    L.wall("Vault Left", -1.25, 0.975, 0.3, 3.05)
    L.wall("Vault Right", 0.85, 0.825, 0.3, 2.75)
    L.wall("Vault Floor", -0.2, -0.4, 2.4, 0.3)
    L.wall("Vault Roof", -0.8, 2.35, 1.2, 0.3)
    L.loot("Diamond", -0.45, 0.45, "diamond")
    L.laser("Laser", 1.0, 4.9, 1.0)
    return L
