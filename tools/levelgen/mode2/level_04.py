"""The painting hangs behind a tall screen whose far face is all spikes: over the screen's top and
straight down lies the arm on them. A post rides a rail up and down beyond the screen. Go over
the screen while the post is high, over the post and down to the painting, and let go before the
post sinks and pulls the arm down onto the spikes."""
from kit import Level
import props_kit as props

BG = "level_museum_day_bg"
S = "wall_stone"


def build():
    L = Level(4, "Took the scenic route.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Screen", 0.0, -0.9, 0.25, 4.8, S)
    L.wall_spikes("Screen Spikes", 0.125, -0.6, 4.0, points=1)
    L.loot("Painting", 1.95, -2.55, "painting", size=0.8)
    post = L.post("Post", 1.3, -0.3, 0.28)
    props.mover(L, post, (1.3, -0.3), (1.3, 3.2), speed=0.9, loop=True)
    L.hint_path("Over", [(-1.23, -2.62), (-0.6, 0.0), (-0.5, 2.4), (0.5, 3.7), (1.9, 3.7)])
    L.hint_path("Down", [(1.9, 3.7), (1.95, -2.55)])
    return L
