"""Both in one trip, round the saw's run: a saw races along a rail under the crown, and the gold
hangs between them. Cast out past the post at the end of the saw's run, over it, across the
gold and on to the crown: on the way home the rope brings the gold along too."""
import props_kit as props
from rope_kit import RopeLevel


def build():
    L = RopeLevel(6, "Two birds, no saw.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.thief(-1.6, -3.4)
    saw = L.saw("Saw", -2.3, 0.0, r=0.4)
    props.mover(L, saw, (-2.3, 0.0), (0.9, 0.0), speed=2.5, loop=True)
    L.rope_post("Post", 1.9, 0.0, r=0.3)
    L.target("Gold", 0.3, 1.4, "MultiObject", art="loot_gold", size=0.6)
    L.scenery("Shelf", -1.3, 1.9, "crate_wall", ppu=192 / 0.9)
    L.target("Crown", -1.3, 2.6, "MultiObject", art="loot_crown", size=0.7)
    L.hint_path("Round and across", [(-0.9, -3.1), (2.35, -0.2), (2.0, 0.5), (0.3, 1.4), (-1.3, 2.5)])
    return L
