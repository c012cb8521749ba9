"""Lights first, then fly: a beam walls off the far ledge from the pit to the ceiling, and its
button sits high on the near side, behind a saw. Cast round the right of the saw and over the
post to press it; with the beam dark, hook the ring and he flies across. The ring at once puts
the rope through the beam."""
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(15, "Lights off, then over.", hint_type="ScenePath")
    L.wall("Near Ledge", -2.875, -3.4, 4.05, 2.0, S)
    L.thief(-1.8, -2.4)
    L.spikes("Pit Spikes", 0.075, -4.15, 1.85)
    L.wall("Far Ledge", 1.9, -2.4, 1.8, 4.0, S)
    beam = L.vlaser("Gap Laser", 0.25, -3.9, 3.4)
    L.target("Ring", 1.6, 0.7, "Static")
    # The straight way to the button runs through the saw; the post takes the rope round it.
    L.saw("Saw", -1.6, 0.5, r=0.4)
    L.rope_post("Post", -0.6, 1.0, r=0.3)
    L.rope_switch("Beam Switch", -1.9, 1.9, "MultiTouch", width=0.75, art="button_blue",
                  pressed="button_blue_pressed", wins=False, action=L.beam_off(beam))
    L.hint_path("The button", [(-1.1, -2.1), (-0.2, 0.9), (-0.6, 1.45), (-1.85, 1.9)])
    L.hint_path("Across", [(-1.1, -2.1), (1.55, 0.7)])
    return L
