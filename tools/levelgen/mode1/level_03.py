"""Fly across: the ring is high over the pit; hook it and the thief swings over on the rope. A
low cast sweeps the rope into the beam that guards the pit."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(3, "Flew right over.")
    L.wall("Near Ledge", -2.875, -3.4, 4.05, 2.0, "wall_stone")
    L.thief(-1.8, -2.4)
    L.spikes("Pit Spikes", 0.075, -4.15, 1.85)
    L.wall("Far Ledge", 1.9, -2.4, 1.8, 4.0, "wall_stone")
    # The beam rises from the pit floor; only a cast aimed high clears it.
    L.vlaser("Pit Laser", 0.25, -3.9, -0.9)
    L.target("Ring", 1.6, 1.2, "Static")
    L.tutorial("/Tutorial/Rope3", "Hook the ring. The thief flies to it!")
    return L
