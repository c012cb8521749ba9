"""A saw runs back and forth on a rail across the room, between the thief and the vase. The arm
lies across the rail all the way in and all the way home: reach when the blade has just gone by."""
from kit import Level
import props_kit as props

BG = "level_museum_day_bg"


def build():
    L = Level(2, "Right between the teeth.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.6, -3.2)
    L.scenery("Pedestal", 1.2, 1.3, "crate_wall", ppu=192 / 0.9)
    L.loot("Vase", 1.2, 2.05, "vase")
    saw = L.saw("Saw", -0.6, -0.3, 0.4)
    # It starts across the way in: a reach at once meets it coming back.
    props.mover(L, saw, (-2.2, -0.3), (2.2, -0.3), speed=1.6, loop=True)
    L.hint_path("Wait", [(-2.2, 0.35), (2.2, 0.35)])
    L.hint_path("Reach", [(-1.13, -2.62), (1.2, 2.05)])
    return L
