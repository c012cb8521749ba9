"""Spiked blocks slide down a chute and drop across the way to the loot into a water tank: wait
for them to go under, then reach over the water."""
import math

from kit import Level

CHUTE_LOW = (0.45, 0.9)  # the chute's low end, on its top face
CHUTE_LEN, CHUTE_T, CHUTE_ANGLE = 2.4, 0.25, 25
BLOCK = 0.55
FRICTION = 0.3


def along(d, lift=0.0):
    a = math.radians(CHUTE_ANGLE)
    return (CHUTE_LOW[0] + math.cos(a) * d - math.sin(a) * lift,
            CHUTE_LOW[1] + math.sin(a) * d + math.cos(a) * lift)


def build():
    L = Level(7, "Timing is everything.")
    L.thief(-1.6, -3.2)
    cx, cy = along(CHUTE_LEN / 2, -CHUTE_T / 2)
    L.ramp("Chute", cx, cy, CHUTE_LEN, CHUTE_T, CHUTE_ANGLE)
    # Catches the blocks leaving the chute so that they drop straight, across the way.
    L.wall("Backstop", -0.65, -0.4, 0.3, 1.6, art="wall_stone")
    # The first block is already off the chute when the level starts: a grab at once meets it.
    for i, d in enumerate((-0.35, 0.3, 1.0, 1.7)):
        x, y = along(d, (BLOCK + 0.16) / 2 + 0.01)
        L.spiked_block(f"Spiked Block {i + 1}", x, y, BLOCK, rotation=CHUTE_ANGLE, friction=FRICTION)
    L.water("Tank", 0.0, -4.1, 1.6, 1.8)
    L.loot("Diamond", 1.6, -2.75, "diamond", size=0.7)
    L.tutorial("/Tutorial/Tut7", "Watch out for falling blocks!", y=-380)
    return L
