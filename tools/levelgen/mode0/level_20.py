"""Two pieces, one trip. The diamond waits at the far end of two corridors; the ring sits in the
narrow gap between a post and the wall. The arm only brings the ring home if it is wrapped round
that post, so the hand has to thread the gap: under the post, up beside the ring, on through."""
from kit import Level

S = "wall_stone"


def build():
    L = Level(20, "Twenty jobs, not one alarm.")
    L.thief(-1.6, -3.2, requireObj=2)
    L.wall("Floor", -0.65, 0.0, 3.1, 0.25, S)
    L.wall("Shelf", 0.55, 1.2, 3.1, 0.25, S)
    L.wall("Ceiling", 0.0, 2.4, 4.4, 0.25, S)
    L.wall("Left Side", -2.2, 1.2, 0.25, 2.65, S)
    L.wall("Right Side", 2.1, 1.0, 0.25, 3.05, S)
    L.hanging_spikes("Shelf Spikes", -0.05, 0.825, 1.7)
    L.post("Post", -1.55, 0.72, 0.2)
    L.loot("Ring", -1.9, 0.72, "ring", size=0.45)
    L.saw("Saw", 0.5, 2.2, 0.3)
    L.loot("Diamond", 1.7, 1.8, "diamond")
    return L
