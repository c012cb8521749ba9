"""Timing: two saws run up and down poles across the arm's way, one just after the other; go when both are up."""
from kit import Level


def build():
    L = Level(13, "In and out between the cuts.")
    L.thief(1.55, -3.2, facing=-1)
    L.pole_saw("First Saw", 0.25, 0.3, -3.2, "anim/saw_drop.json")
    L.pole_saw("Second Saw", -0.95, 0.3, -3.2, "anim/saw_drop_late.json")
    L.scenery("Stand", -1.75, -2.75, "crate_wall", ppu=192 / 0.9)
    L.loot("Moneybag", -1.75, -1.97, "moneybag", size=0.7)
    L.tutorial("/Tutorial/Tut11", "Wait for the right moment, then go!")
    return L
