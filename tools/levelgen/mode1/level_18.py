"""Everything at once: a beam across the room guards the bag, and its button lies past a sleeping
dog; over the post to press it without waking him. With the beam dark, a blade still swings
over the bag's shelf: wait until it swings away to the right, then cast straight up."""
import rope_props
from rope_kit import RopeLevel


def build():
    L = RopeLevel(18, "Not a hair out of place.", hint_type="ScenePath")
    L.thief(-1.6, -3.4)
    L.dog("Guard Dog", 0.7, -3.4, facing=-1, scale=0.6)
    L.rope_post("Post", 0.5, -1.2, r=0.3)
    beam = L.laser("Beam", -4.9, 4.9, 0.6)
    L.rope_switch("Beam Switch", 2.0, -2.2, "MultiTouch", width=0.75, art="button_blue",
                  pressed="button_blue_pressed", wins=False, action=L.beam_off(beam))
    L.scenery("Shelf", -0.9, 2.0, "crate_wall", ppu=192 / 0.9)
    L.target("Bag", -0.9, 2.7, "Follow", art="loot_moneybag")
    rope_props.swing(L, "Pendulum", (0.5, 3.7), length=1.9, swing_from=50, swing_to=-50, speed=1.0, blade=0.4)
    L.hint_path("The button", [(-0.9, -3.1), (0.4, -0.8), (1.0, -1.1), (1.95, -2.2)])
    L.hint_path("The bag", [(-0.9, -3.1), (-0.9, 2.6)])
    return L
