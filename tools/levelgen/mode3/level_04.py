"""Down between the passes: the thief stands high on the right, the ring waits low on the left,
and a saw runs up and down a rail across the way he flies. Hook the ring as the saw starts down
from the top and he is past before it comes back up."""
import props_kit as props
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(4, "Under the wire.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.wall("High Ledge", 3.2, 0.3, 3.6, 0.6, S)
    L.thief(1.75, 0.6, facing=-1)
    saw = L.saw("Saw", -0.2, 2.2, r=0.4)
    props.mover(L, saw, (-0.2, 2.2), (-0.2, -3.2), speed=1.5, loop=True)
    L.scenery("Stand", -1.9, -3.0, "crate_wall", ppu=192 / 0.6)
    L.target("Ring", -1.9, -2.2, "Static")
    L.hint_path("After it passes", [(1.05, 0.85), (-0.4, -0.7), (-1.9, -2.2)])
    return L
