"""Three pieces to bring home on one cast: the rope gathers what lies along it on the way back,
so it must snake round the low post and then the high one, past the saw, to cross them all."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(10, "All three. Not bad.")
    L.thief(-1.7, -3.9)
    L.rope_post("Low Post", 1.4, -1.6)
    L.rope_post("High Post", -1.4, 1.0)
    L.saw("Saw", 0.8, 0.9, r=0.55)
    L.target("Diamond", 0.26, -2.4, "MultiObject", art="loot_diamond", size=0.55)
    L.target("Ring", -0.25, -0.15, "MultiObject", art="loot_ring", size=0.55)
    L.target("Crown", 1.2, 2.7, "MultiObject", art="loot_crown", size=0.7)
    return L
