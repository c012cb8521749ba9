"""The crown waits on a ledge high on the right and the thief flies to wherever his hand takes
hold, along his arm. A beam stands between, floor to post: a hand sent straight at the crown
lays the arm through it. Up the near side, over the post, down onto the crown: he flies the
bend."""
from kit import Level

S = "wall_stone"


def build():
    L = Level(27, "He took the scenic route.")
    L.thief(-1.6, -3.2, reverse=True, flybackanim="fly")
    L.rooftop()
    # Running on past the right edge: the crown's only side is the one facing the thief.
    L.wall("Ledge", 3.65, 1.3, 4.9, 0.4, S)
    L.loot("Crown", 1.75, 1.85, "crown", size=0.75)
    L.vlaser("Beam", 0.35, -3.1, 1.35)
    L.post("Post", 0.35, 2.05, 0.35)
    return L
