"""The crown's case is shut, and the switch that opens it is somewhere under the dust sheet, with
a saw beside it. Poke about blind and the saw finds the arm; wipe the dust away, lift the finger
over the switch, and the case's front rolls up."""
from kit import Level, set_active
import props_kit as props
from stamp_kit import stamp_area

BG = "level_museum_day_bg"
S = "wall_stone"


def build():
    L = Level(15, "Dusted, switched, done.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    front = L.wall("Case Front", 0.9, -1.6, 0.25, 3.4, "wall_brick")
    L.wall("Case Top", 2.85, 0.2, 4.2, 0.25, S)
    L.loot("Crown", 1.9, -2.6, "crown")
    L.saw("Saw", -0.5, 1.35, 0.38)
    opening = props.lean_to(L, front, (0.9, 7.2), speed=4.5)
    props.lift_area(L, "Switch", -1.55, 2.35, action=[opening])
    dust = L.static_path("Dust")
    stamp_area(L, "Dust", -0.9, 1.8, size=2.6, percent=0.5, action=[set_active(dust, False)])
    L.hint_path("Wipe", [(-2.0, 2.7), (0.2, 2.7), (-2.0, 1.8), (0.2, 1.8), (-2.0, 0.9), (0.2, 0.9)])
    L.hint_path("Switch", [(-1.23, -2.62), (-1.55, 2.35)])
    L.hint_path("Crown", [(-1.23, -2.62), (1.9, -2.6)])
    return L
