"""The gold is locked in a shed on the quay, its roof all spikes. The crate lid by the thief works
the shed's door: bring the hand over the lid and lift the finger, the hand comes home and the
door rolls up. Then the way along the quay is open."""
from kit import Level
import props_kit as props

BG = "level_harbour_bg"
S = "wall_stone"


def build():
    L = Level(6, "Open sesame.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    door = L.wall("Door", 0.6, -1.05, 0.25, 4.5, "wall_brick")
    L.wall("Shed Roof", 2.725, 1.35, 4.55, 0.3, S)
    L.spikes("Roof Spikes", 1.65, 1.75, 2.3)
    L.loot("Gold", 1.7, -2.6, "gold")
    opening = props.lean_to(L, door, (0.6, 7.2), speed=4.5)
    props.lift_area(L, "Lid", -1.5, 0.6, action=[opening])
    L.hint_path("Lid", [(-1.23, -2.62), (-1.5, 0.6)])
    L.hint_path("Gold", [(-1.23, -2.62), (1.7, -2.6)])
    return L
