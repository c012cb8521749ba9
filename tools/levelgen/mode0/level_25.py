"""Everything at once. The diamond lies at the end of the spiked shelf, so the arm must come down
to it from high on the right, and the only thing up there is the post riding its rail. The ring
sits tucked under the low post by the floor: the arm only brings it home if it runs under that
post and up round its far side, because the reel home retraces the arm's bends. Under the low
post, up the right, over the riding post when it is high, down onto the diamond, let go."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(25, "The whole city is talking about you.")
    L.thief(-1.7, -3.2, requireObj=2)
    # Running on past the left edge, so the shelf's only end is the right one.
    L.wall("Shelf", -2.7, 0.6, 4.4, 0.25, S)
    L.spikes("Shelf Spikes", -1.075, 0.975, 1.05)
    L.loot("Diamond", -2.05, 1.1, "diamond")
    L.post("Low Post", 1.7, -1.6, 0.3)
    L.loot("Ring", 1.7, -2.15, "ring", size=0.45)
    post = L.post("Post", 1.0, -0.4, 0.3)
    props.mover(L, post, (1.0, -0.4), (1.0, 2.9), speed=0.6, loop=True)
    return L
