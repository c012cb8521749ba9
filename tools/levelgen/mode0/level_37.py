"""The ring rides a rail up and down behind a laser fence with one gap in it. Chase it and the
arm runs into the fence; reach through the gap, hold the hand still at the rail and let the
ring ride into it."""
from kit import Level
import props_kit as props


def build():
    L = Level(37, "It came right to me.", backdrop="level_vault_bg")
    L.thief(-1.6, -3.2)
    L.rooftop()
    # The fence runs on past the top and into the roof: the gap is the only way through.
    L.vlaser("Fence Low", 0.45, -3.3, -0.9)
    L.vlaser("Fence High", 0.45, 1.3, 6.6)
    ring = L.loot("Ring", 1.75, -2.6, "ring", size=0.8)
    props.mover(L, ring, (1.75, -2.6), (1.75, 3.2), speed=0.8, loop=True)
    return L
