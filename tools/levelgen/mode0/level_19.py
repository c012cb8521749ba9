"""The phone lies at the bottom of a slanting channel walled by two lasers. An arm that comes at
it from the thief's side, or straight down from the post above it, cuts a beam; wrapped round
the post the channel points at, it comes in straight. Touching the phone is enough."""
import math

from kit import Level

LOOT = (1.2, -0.2)
AXIS = (math.cos(math.radians(120)), math.sin(math.radians(120)))  # up the channel
HALF = 0.42  # from the channel's middle to either beam


def along(t, side=0.0):
    """A point t up the channel's middle line, `side` to its right."""
    return (LOOT[0] + AXIS[0] * t + AXIS[1] * side, LOOT[1] + AXIS[1] * t - AXIS[0] * side)


def build():
    L = Level(19, "The angle was everything.")
    L.thief(-1.6, -3.2, TouchOnly=True)
    for name, side in (("Laser Left", -HALF), ("Laser Right", HALF)):
        a, b = along(-0.65, side), along(2.0, side)
        L.slant_laser(name, a[0], a[1], b[0], b[1])
    # The channel's closed end; both beams start inside it.
    L.wall("Plinth", 1.5, -0.8, 1.1, 0.7, "wall_stone")
    L.loot("Phone", *LOOT, "phone")
    # The post the channel points at, and the one right over the phone.
    L.post("Far Post", *along(3.4), 0.32)
    L.post("Near Post", 1.45, 2.75, 0.32)
    return L
