"""The crown sits inside the arc of a swinging weight: the ball sweeps across every way in. Go as
it swings away, grab, and let go at once; it swings back through the arm's way home."""
from kit import Level
import props_kit as props

BG = "level_museum_day_bg"


def build():
    L = Level(3, "Like clockwork.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.6, -3.2)
    L.scenery("Pedestal", 0.4, 1.1, "crate_wall", ppu=192 / 0.9)
    L.loot("Crown", 0.4, 1.8, "crown")
    props.swing(L, "Pendulum", (0.4, 3.6), length=2.9, swing_from=-40, swing_to=10, speed=0.7, radius=0.32)
    L.hint_path("Reach", [(-1.13, -2.62), (0.4, 1.8)])
    return L
