"""A laser stands on the quay between the thief and the gold, too tall to reach over from where
he stands. The crane's hook swings high above it: an arm laid over the hook swings with it. Catch
the hook on the thief's side, ride it across, and drop to the gold before it swings back."""
from kit import Level
import props_kit as props

BG = "level_harbour_bg"


def build():
    L = Level(8, "Hooked.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.vlaser("Laser", 0.3, -3.0, 0.8)
    L.loot("Gold", 1.6, -2.6, "gold")
    props.swing(L, "Hook", (0.0, 3.9), length=1.6, swing_from=-45, swing_to=45, speed=0.5, danger=False)
    L.hint_path("Catch", [(-1.23, -2.62), (-1.6, 1.5), (-1.5, 3.2), (-0.7, 3.3)])
    L.hint_path("Ride", [(1.0, 3.4), (1.7, 2.9), (1.6, -2.6)])
    return L
