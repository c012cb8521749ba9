"""Stop it where it is harmless: a saw runs to and fro across the room, in the way of the haul of
both pieces. The blue button stops it dead when the rope is home from pressing it; wait until the
saw is on its way out to the left, then bring the crown home round the post, over the diamond."""
import props_kit as props
from kit import call
from rope_kit import RopeLevel


def build():
    L = RopeLevel(2, "Stopped in its tracks.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.thief(-1.6, -3.4)
    saw = L.saw("Saw", -2.2, 0.2, r=0.4)
    # A button pressed at once has the rope home as the saw comes back from the right: it stops
    # right in the haul's way.
    props.mover(L, saw, (-2.2, 0.2), (2.2, 0.2), speed=2.0, loop=True)
    L.rope_switch("Saw Switch", 1.9, -2.4, "MultiTouch", width=0.75, art="button_blue",
                  pressed="button_blue_pressed", wins=False, action=[call(saw, "MoveObject.Stopmove")])
    L.rope_post("Post", 1.7, 2.6, r=0.3)
    L.scenery("Shelf", -1.3, 1.9, "crate_wall", ppu=192 / 0.9)
    L.target("Crown", -1.3, 2.6, "MultiObject", art="loot_crown", size=0.7)
    L.target("Diamond", 0.35, -0.8, "MultiObject", art="loot_diamond", size=0.6)
    L.hint_path("The button", [(-0.9, -3.1), (0.5, -2.6), (1.8, -2.4)])
    L.hint_path("The haul", [(-0.9, -3.1), (2.3, 0.5), (2.1, 3.1), (1.0, 3.0), (-1.3, 2.6)])
    return L
