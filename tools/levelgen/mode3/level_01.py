"""The wrong way down: the thief stands high on the right and the ring waits low on the left,
under a laser that cuts the straight way. Cast down past the beam's end, round the post under
it, and along to the ring; he flies the same way, back and down."""
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(1, "Going down.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    # A ledge running off the right side of every screen: he faces back across the room.
    L.wall("High Ledge", 3.2, 0.3, 3.6, 0.6, S)
    L.thief(1.75, 0.6, facing=-1)
    L.laser("Laser", -4.9, 0.2, -0.5)
    L.rope_post("Post", 0.9, -1.5, r=0.3)
    L.scenery("Stand", -1.6, -3.0, "crate_wall", ppu=192 / 0.6)
    L.target("Ring", -1.6, -2.2, "Static")
    L.hint_path("Down and round", [(1.05, 0.85), (0.9, 0.0), (1.5, -1.2), (1.3, -2.0), (0.3, -2.15), (-1.5, -2.2)])
    return L
