"""Lights out in order: the bag sits above a beam across the whole room, its button is behind a
second beam, and that beam's button is in plain reach. Off with the near beam, then the high
one, then the bag; going for the far button first puts the rope through the near beam."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(12, "One, two, three.", hint_type="ScenePath")
    L.thief(-1.6, -3.4)
    L.scenery("Pedestal", 1.6, 2.0, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", 1.6, 2.7, "Follow", art="loot_moneybag")
    high = L.laser("High Beam", -4.9, 4.9, 1.25)
    near = L.vlaser("Near Beam", 0.55, -3.7, 0.6)
    L.rope_switch("High Switch", 1.85, -1.2, "MultiTouch", width=0.75, art="button_yellow",
                  pressed="button_yellow_pressed", wins=False, action=L.beam_off(high))
    L.rope_switch("Near Switch", -1.7, -0.3, "MultiTouch", width=0.75, art="button_green",
                  pressed="button_green_pressed", wins=False, action=L.beam_off(near))
    L.hint_path("First", [(-0.9, -3.1), (-1.3, -1.5), (-1.7, -0.4)])
    L.hint_path("Second", [(-0.9, -3.1), (0.6, -2.0), (1.8, -1.3)])
    L.hint_path("Third", [(-0.9, -3.1), (0.4, -0.2), (1.6, 2.6)])
    return L
