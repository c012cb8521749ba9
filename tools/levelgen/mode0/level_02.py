"""Wrap the arm around the post: the money sits on the ledge right above the thief's head."""
from kit import Level


def build():
    L = Level(2, "Round the post and home again.")
    L.thief(-1.5, -3.2)
    # The ledge hangs over the thief, so the straight way up is shut; its open end is the post.
    L.wall("Ledge", -2.15, -0.05, 5.5, 0.5)
    L.post("Post", 0.9, -0.05, 0.4)
    L.loot("Money Bag", 0.0, 0.62, "moneybag", size=0.8)
    # Asleep just past the bag: reach over the post and down, do not sweep along the ledge.
    L.guard_dog("Guard Dog", -1.6, 0.2, facing=1)
    L.tutorial("/Tutorial/Tut2", "Wrap the arm around the post to reach the loot!", y=-380)
    return L
