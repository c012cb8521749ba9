"""A lamp swings across the carriage, through every way to the money bag. The lid by the window
is the emergency brake: bring the hand over it and lift the finger, and the train stops, the lamp
with it, wherever it is. Brake while the lamp is out of the way."""
from kit import Level, call
import props_kit as props

BG = "level_train_bg"


def build():
    L = Level(11, "Next stop: home.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.scenery("Rack", 0.5, 1.85, "crate_wall", ppu=192 / 0.7)
    L.loot("Money Bag", 0.5, 2.4, "moneybag")
    lamp = props.swing(L, "Lamp", (0.5, 3.9), length=2.2, swing_from=-50, swing_to=50, speed=0.7, radius=0.3)
    props.lift_area(L, "Brake", -1.9, 0.4, action=[call(lamp, "MoveObject.Stopmove")])
    L.hint_path("Brake", [(-1.23, -2.62), (-1.9, 0.4)])
    L.hint_path("Reach", [(-1.23, -2.62), (0.5, 2.4)])
    return L
