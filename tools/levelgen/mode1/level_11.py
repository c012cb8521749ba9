"""Wait for it: a blade on a chain swings in across the way up to the bag and back out. A cast
at once is still out when the blade arrives and it cuts the rope; let it pass, then cast, and
the bag is home before it comes round again."""
import rope_props
from rope_kit import RopeLevel


def build():
    L = RopeLevel(11, "Right on time.", hint_type="ScenePath")
    L.thief(-1.6, -3.4)
    L.scenery("Shelf", -1.2, 1.75, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", -1.2, 2.45, "Follow", art="loot_moneybag")
    # From the right toward the bag's side first: the way up is crossed at the far end only.
    rope_props.swing(L, "Pendulum", (0.6, 3.6), length=3.4, swing_from=12, swing_to=-42, speed=0.4, blade=0.45)
    L.hint_path("Wait", [(-0.9, -3.1), (-1.05, -0.5), (-1.2, 2.3)])
    return L
