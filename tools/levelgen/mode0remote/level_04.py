"""Both things on one slab again, the other way round: the ring lies at the slab's near end, so
the way round that end, onto the crown, brings the ring home on the reel."""
from kit import Level


def build():
    L = Level(4, "Both of them, in one go.")
    L.thief(-1.5, -3.2, requireObj=2)
    L.wall("Slab", 0.2, -0.2, 2.4, 0.5)
    L.loot("Crown", 0.75, 0.4, "crown", size=0.75)
    L.loot("Ring", -0.6, 0.3, "ring", size=0.55)
    return L
