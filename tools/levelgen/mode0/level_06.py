"""The crown is on the chimney of a tower whose side is spiked: put the hand on it over the
tower's top corner and the thief flies up along his arm, bend and all."""
from kit import Level


def build():
    L = Level(6, "Up and over, light as a feather.")
    L.thief(-1.6, -3.2, reverse=True, flybackanim="fly")
    L.wall("Tower", 2.6, -1.45, 4.6, 3.5)
    # The face spikes stop short of the top: an arm bent over the corner clears them, a hand that
    # goes straight at the crown does not.
    L.wall_spikes("Spikes", 0.3, -1.8, 2.8)
    L.wall("Chimney", 1.55, 0.85, 0.7, 1.1, art="wall_stone")
    L.loot("Crown", 1.55, 1.72, "crown", size=0.75)
    L.tutorial("/Tutorial/Tut6", "Place the hand. The thief flies to it!", y=-380)
    return L
