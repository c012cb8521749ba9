"""Round the back of the swing: a blade sweeps to and fro under the bag, so any cast up from below
meets it sooner or later. Cast up the right side, over the post high above the blade's reach,
and in to the bag from the side the blade never swings to."""
import rope_props
from rope_kit import RopeLevel


def build():
    L = RopeLevel(13, "Over the top.", hint_type="ScenePath")
    L.thief(-1.6, -3.4)
    L.scenery("Shelf", -0.6, 1.85, "crate_wall", ppu=192 / 0.7)
    L.target("Bag", -0.6, 2.45, "Follow", art="loot_moneybag", size=0.55)
    rope_props.swing(L, "Pendulum", (-0.6, 3.25), length=2.25, swing_from=-42, swing_to=42, speed=2.6, blade=0.45)
    L.rope_post("Post", 2.1, 2.7, r=0.28)
    L.hint_path("Round the back", [(-0.9, -3.1), (1.6, 0.5), (2.45, 2.6), (1.5, 3.05), (-0.6, 2.5)])
    return L
