"""A saw floats up against the ceiling of the only corridor to the gold. The hand must not touch
it, but a crate that floats too can be steered under the hole in the corridor's floor, up it
goes, and then it can shove the saw along to the chimney, where the saw rises out of the way."""
from kit import Level

S = "wall_stone"


def build():
    L = Level(16, "Gravity did the heavy lifting.")
    L.thief(-1.6, -3.2)
    # The corridor, with a hole in its floor near the left end.
    L.wall("Floor Left", -1.85, 0.6, 0.7, 0.2, S)
    L.wall("Floor Right", 0.8, 0.6, 2.8, 0.2, S)
    L.wall("Ceiling Left", -0.9, 1.8, 2.8, 0.2, S)
    L.wall("Ceiling Right", 1.85, 1.8, 0.7, 0.2, S)
    L.wall("End", 2.1, 1.2, 0.2, 1.4, S)
    L.wall("Side", -2.2, 1.2, 0.2, 1.4, S)
    # The chimney over the gap in the ceiling, closed at the top.
    L.wall("Chimney Left", 0.4, 2.5, 0.2, 1.6, S)
    L.wall("Chimney Right", 1.6, 2.5, 0.2, 1.6, S)
    L.wall("Chimney Cap", 1.0, 3.3, 1.4, 0.2, S)
    L.loot("Gold", 1.7, 1.2, "gold")
    # Both start a little low, so the first thing the player sees is them floating up.
    L.loose_saw("Saw", -0.2, 1.1, 0.45, "Up")
    L.block("Crate", 0.6, -0.2, "Wood", 0.6, "Up")
    return L
