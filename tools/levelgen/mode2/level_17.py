"""The crane hook again, over the laser on the quay; now a saw runs a short rail across the drop
to the gold. Catch the hook on the thief's side and ride it across, then wait on it for the saw
to go by before dropping."""
from kit import Level
import props_kit as props

BG = "level_harbour_bg"
SAW_FROM, SAW_TO, SAW_SPEED = 2.4, 0.8, 0.7


def build():
    L = Level(17, "Hooked, and off the hook.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.vlaser("Laser", 0.3, -3.0, 0.8)
    L.loot("Gold", 1.6, -2.6, "gold")
    saw = L.saw("Saw", SAW_FROM, -1.0, 0.32)
    props.mover(L, saw, (SAW_FROM, -1.0), (SAW_TO, -1.0), speed=SAW_SPEED, loop=True)
    props.swing(L, "Hook", (0.0, 3.9), length=1.6, swing_from=-45, swing_to=45, speed=0.5, danger=False)
    L.hint_path("Catch", [(-1.23, -2.62), (-1.6, 1.5), (-1.5, 3.2), (-0.7, 3.3)])
    L.hint_path("Ride", [(1.0, 3.4), (1.7, 2.9), (2.1, 1.0)])
    L.hint_path("Drop", [(2.1, 1.0), (1.6, -2.6)])
    return L
