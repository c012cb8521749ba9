"""Look behind you: the thief stands high on the right facing the room, and the beam between him
and the ring low on the left has its button on the wall behind him. Reach back to press it, then
fly down round the post, over the saw that sits on the straight way."""
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(7, "Never turned his back on it.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.wall("High Ledge", 3.2, 0.3, 3.6, 0.6, S)
    L.thief(1.75, 0.6, facing=-1)
    beam = L.vlaser("Beam", -0.3, -3.9, 1.6)
    L.rope_switch("Beam Switch", 2.3, 3.25, "MultiTouch", width=0.75, art="button_blue",
                  pressed="button_blue_pressed", wins=False, action=L.beam_off(beam))
    L.saw("Saw", 0.1, -0.9, r=0.4)
    L.rope_post("Post", -1.4, 0.0, r=0.3)
    L.scenery("Stand", -1.6, -4.0, "crate_wall", ppu=192 / 0.6)
    L.target("Ring", -1.6, -3.2, "Static")
    L.hint_path("Behind", [(1.05, 0.85), (1.4, 2.2), (2.25, 3.2)])
    L.hint_path("Down", [(1.05, 0.85), (-1.3, 0.45), (-1.85, -0.1), (-1.6, -3.1)])
    return L
