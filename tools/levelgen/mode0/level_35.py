"""The diamond lies behind a wall crowned with spikes, and a saw runs to and fro on a rail across
the far side, between the wall's top and the diamond. Nothing stands above the wall but the
swinging weight: catch it, ride it over the spikes, then hold the hand up there until the saw has
run past, and reach down behind it."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(35, "Over the spikes, under the saw.")
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Wall", 0.35, -2.2, 0.4, 2.2, S)
    L.spikes("Wall Spikes", 0.35, -0.9, 0.4)
    L.wall("Plinth", 1.6, -3.05, 0.9, 0.5, S)
    L.loot("Diamond", 1.6, -2.5, "diamond")
    # Sent straight down off the weight, the arm meets the saw on its way.
    saw = L.saw("Saw", 1.2, -1.3, 0.35)
    props.mover(L, saw, (1.2, -1.3), (2.4, -1.3), speed=0.2, loop=True)
    props.swing(L, "Swing", (0.35, 4.0), length=2.3, swing_from=-45, swing_to=45, speed=0.9, radius=0.3,
                danger=False)
    return L
