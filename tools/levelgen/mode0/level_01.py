"""One drag: reach the diamond and let go."""
from kit import Level


def build():
    L = Level(1, "The first job is done.", straight_lesson=True)
    L.thief(-1.5, -3.2)
    L.scenery("Pedestal", 1.3, -0.2, "crate_wall", ppu=192 / 0.9)
    L.loot("Diamond", 1.3, 0.45, "diamond")
    L.dog("Guard Dog", 1.6, -3.25)
    L.tutorial("/Tutorial/Tut1", "Drag the hand to the loot, then let go!")
    return L
