"""The diamond lies at the far end of a shelf whose top is all spikes. Any arm that comes over
the shelf's end lies on the spikes; only a corner high up on the right clears them, and the one
thing up there is a post that rides a rail up and down. Hook it low, let it lift the arm, reach
down to the diamond and let go before it sinks again."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(21, "Going up? Going home.")
    L.thief(-1.7, -3.2)
    # Running on past the left edge, so the shelf's only end is the right one.
    L.wall("Shelf", -2.7, 0.6, 4.4, 0.25, S)
    L.spikes("Shelf Spikes", -1.075, 0.975, 1.05)
    L.loot("Diamond", -2.05, 1.1, "diamond")
    post = L.post("Post", 1.5, -1.8, 0.3)
    props.mover(L, post, (1.5, -1.8), (1.5, 2.9), speed=0.9, loop=True)
    return L
