"""The wallet lies behind a screen whose far face bristles with spikes: an arm that drops from
the screen's top runs down the spikes. Nothing out there to bend round, so bring something: the
wooden block on the far side drags anywhere. Set it up and to the right of the screen, and the
arm goes over the screen, round the block and straight down to the wallet."""
from kit import Level

S = "wall_stone"


def build():
    L = Level(24, "Built my own corner.")
    L.thief(-1.6, -3.2)
    # Standing on the roof, which the arm cannot pass: over the top is the only way.
    L.rooftop()
    L.wall("Screen", 0.2, -1.35, 0.25, 3.9, S)
    L.wall_spikes("Screen Spikes", 0.325, -0.9, 2.6, points=1)
    L.wall("Plinth", 0.95, -3.0, 0.8, 0.5, S)
    L.loot("Wallet", 0.95, -2.45, "wallet")
    # The block moves alone (the hand stays put) and stops against the screen and its spikes
    # rather than passing through them.
    L.corner_piece("Block", 1.9, -1.5, 0.8)
    return L
