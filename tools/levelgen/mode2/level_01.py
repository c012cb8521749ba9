"""Things move here. The diamond stands still; a saw rides a rail up and down just past it. Reach
straight for the diamond and let go: an arm that overshoots meets the blade."""
from kit import Level
import props_kit as props

BG = "level_museum_day_bg"


def build():
    L = Level(1, "Quick hands, quiet feet.", hint_type="ScenePath", backdrop=BG, straight_lesson=True)
    L.thief(-1.6, -3.2)
    L.scenery("Pedestal", 0.9, -0.2, "crate_wall", ppu=192 / 0.9)
    L.loot("Diamond", 0.9, 0.45, "diamond")
    saw = L.saw("Saw", 1.9, 0.4, 0.35)
    props.mover(L, saw, (1.9, 2.6), (1.9, -1.6), speed=0.8, loop=True)
    L.hint_path("Reach", [(-1.13, -2.62), (0.9, 0.45)])
    return L
