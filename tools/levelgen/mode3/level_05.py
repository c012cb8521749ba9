"""Down the long way round: the thief stands high on the right and the ring waits low on the
right too, under a beam that runs off the right side. A higher beam runs off the left. Cast down
round the right of the high post, back across to the left of the low one and in under the low
beam; he flies the whole S, back and down."""
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(5, "The scenic route.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.wall("High Ledge", 3.2, 0.3, 3.6, 0.6, S)
    L.thief(1.75, 0.6, facing=-1)
    L.laser("High Laser", -4.9, 0.1, -0.6)
    L.rope_post("High Post", 0.8, -0.6, r=0.3)
    L.laser("Low Laser", -0.8, 4.9, -2.3)
    L.rope_post("Low Post", -1.5, -2.3, r=0.3)
    L.scenery("Stand", 1.5, -4.1, "crate_wall", ppu=192 / 0.6)
    L.target("Ring", 1.5, -3.3, "Static")
    L.hint_path("The S", [(1.05, 0.85), (1.2, -0.9), (0.3, -1.3), (-1.9, -2.2), (-1.4, -2.8), (1.45, -3.3)])
    return L
