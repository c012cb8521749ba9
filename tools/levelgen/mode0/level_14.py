"""The vault opens at the top. The short way round is laced with a laser; the long way round,
under the vault, up the far side and over its roof, is clear."""
from kit import Level


def build():
    L = Level(14, "The long way paid off.")
    L.thief(-1.6, -3.2)
    # A vault open only at the top left; its floor keeps the hand from coming straight up.
    L.wall("Vault Left", -0.85, 0.825, 0.3, 2.75)
    L.wall("Vault Right", 1.25, 0.975, 0.3, 3.05)
    L.wall("Vault Floor", 0.2, -0.4, 2.4, 0.3)
    L.wall("Vault Roof", 0.8, 2.35, 1.2, 0.3)
    L.loot("Diamond", 0.45, 0.45, "diamond")
    # The near side, the gap the eye goes to first; the beam runs on past the screen's edge.
    L.laser("Laser", -4.9, -1.0, 1.0)
    return L
