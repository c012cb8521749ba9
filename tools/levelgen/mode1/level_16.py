"""Go round the end of the run: a saw races to and fro along a rail under the bag, too quick to
slip a straight cast past. Its run stops short of the post on the right; cast out past the post
and over it, and the rope never crosses the saw's track."""
import props_kit as props
from rope_kit import RopeLevel


def build():
    L = RopeLevel(16, "Never crossed its path.", hint_type="ScenePath")
    L.thief(-1.6, -3.4)
    saw = L.saw("Saw", -2.3, 0.0, r=0.4)
    props.mover(L, saw, (-2.3, 0.0), (0.9, 0.0), speed=2.5, loop=True)
    L.rope_post("Post", 1.9, 0.0, r=0.3)
    L.scenery("Shelf", -1.2, 1.9, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", -1.2, 2.6, "Follow", art="loot_moneybag")
    L.hint_path("Round the end", [(-0.9, -3.1), (2.35, -0.2), (2.0, 0.5), (-1.2, 2.5)])
    return L
