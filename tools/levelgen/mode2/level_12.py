"""Two saws ride up and down the carriage on their poles, one rising while the other falls, and
the way to the phone crosses both. Each has its beat; reach when the first has gone up and the
second down, and let go at once."""
from kit import Level
import props_kit as props

BG = "level_train_bg"


def build():
    L = Level(12, "Two beats, one gap.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.loot("Phone", 2.0, -0.3, "phone")
    near = L.saw("Near Saw", -0.4, -3.0, 0.35)
    props.mover(L, near, (-0.4, -3.0), (-0.4, 1.5), speed=1.5, loop=True)
    far = L.saw("Far Saw", 0.8, 1.5, 0.35)
    props.mover(L, far, (0.8, 1.5), (0.8, -3.0), speed=1.5, loop=True)
    L.hint_path("Reach", [(-1.23, -2.62), (2.0, -0.3)])
    return L
