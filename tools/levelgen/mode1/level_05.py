"""Two casts: press the button and the beam across the corner goes out, then cast again for the
crown. Going for the crown first puts the rope through the beam."""
from rope_kit import RopeLevel


def build():
    L = RopeLevel(5, "Lights out, crown in.")
    L.thief(-1.6, -3.4)
    L.scenery("Shelf", 1.85, 1.95, "crate_wall", ppu=192 / 0.9)
    L.target("Crown", 1.85, 2.65, "Follow", art="loot_crown")
    # The beam closes off the whole corner: no way round it, only off.
    beam = L.slant_laser("Beam", -0.3, 3.3, 2.3, 0.0)
    L.rope_switch("Beam Switch", -1.75, 0.6, "MultiTouch", width=0.75, art="button_blue",
                  pressed="button_blue_pressed", wins=False, action=L.beam_off(beam))
    return L
