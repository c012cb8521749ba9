"""Stop it at the end of its swing: a blade sweeps to and fro across the way up to the bag, too
quick to cast past. The blue button stops it dead when the rope is home from pressing it; press
so that it stops at either end, and the way up is clear. Stopped in the middle, it bars it."""
import rope_props
from kit import call
from rope_kit import RopeLevel


def build():
    L = RopeLevel(17, "Frozen mid-swing.", hint_type="ScenePath")
    L.thief(-1.6, -3.4)
    blade = rope_props.swing(L, "Pendulum", (0.2, 3.6), length=2.6, swing_from=42, swing_to=-42, speed=2.2,
                             blade=0.55)
    L.rope_switch("Swing Switch", 1.9, -2.4, "MultiTouch", width=0.75, art="button_blue",
                  pressed="button_blue_pressed", wins=False, action=[call(blade, "MoveObject.Stopmove")])
    L.scenery("Shelf", -0.3, 2.0, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", -0.3, 2.7, "Follow", art="loot_moneybag")
    L.hint_path("Stop it", [(-0.9, -3.1), (0.5, -2.7), (1.85, -2.4)])
    L.hint_path("Then up", [(-0.9, -3.1), (-0.6, -0.3), (-0.3, 2.6)])
    return L
