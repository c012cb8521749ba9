"""A small maze of three rows. The corridors that lead nearest the loot are dead ends, and each
dead end keeps a danger; the way in goes up, left, up again and back right along the top."""
from kit import Level

T = 0.2  # wall thickness
X = (-2.1, -1.05, 0.0, 1.05, 2.1)  # column edges
Y = (-0.3, 0.8, 1.9, 3.0)  # row edges


def hwall(L, name, x1, x2, y):
    L.wall(name, (x1 + x2) / 2, y, x2 - x1 + T, T, "wall_stone")


def vwall(L, name, x, y1, y2):
    L.wall(name, x, (y1 + y2) / 2, T, y2 - y1 + T, "wall_stone")


def build():
    L = Level(15, "Not one wrong turn.")
    L.thief(-1.6, -3.2)
    # The frame, open at the bottom of the second column.
    hwall(L, "Floor Left", X[0], X[1], Y[0])
    hwall(L, "Floor Right", X[2], X[4], Y[0])
    vwall(L, "Side Left", X[0], Y[0], Y[3])
    vwall(L, "Side Right", X[4], Y[0], Y[3])
    hwall(L, "Ceiling", X[0], X[4], Y[3])
    # Inside.
    vwall(L, "Stub Low", X[1], Y[0], Y[1])
    hwall(L, "Shelf", X[2], X[3], Y[1])
    vwall(L, "Stub High", X[3], Y[1], Y[2])
    hwall(L, "Long Wall", X[1], X[4], Y[2])
    L.loot("Crown", 1.6, 2.45, "crown")
    # The dead ends.
    L.saw("Saw", 1.58, 1.35, 0.34)  # right under the crown, the way the eye wants to go
    L.spikes("Spikes Right", 0.53, Y[1] + 0.3, 0.85)
    L.spikes("Spikes Left", -1.58, Y[0] + 0.3, 0.85)
    # And the one corner of the true way that bites if the hand turns late.
    L.saw("Corner Saw", -1.78, 2.64, 0.28)
    return L
