"""The diamond lies behind a wall crowned with spikes, and a saw creeps to and fro on a rail
across the way down to it. Nothing stands above the wall but the swinging weight: catch it, ride
it over the spikes and down to the diamond, on a swing that finds the saw at the far end of its
rail; ride too soon or too late and the arm comes down across the blade."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(35, "Over the spikes, under the saw.")
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Wall", 0.35, -2.2, 0.4, 2.2, S)
    L.spikes("Wall Spikes", 0.35, -0.9, 0.4)
    L.wall("Plinth", 1.5, -3.05, 0.9, 0.5, S)
    L.loot("Diamond", 1.5, -2.45, "diamond", size=0.7)
    # It creeps: only a swing that finds it at the far end of its rail comes down clear of it.
    saw = L.saw("Saw", 1.25, -1.5, 0.3)
    props.mover(L, saw, (1.25, -1.5), (2.45, -1.5), speed=0.2, loop=True)
    props.swing(L, "Swing", (0.35, 4.0), length=2.3, swing_from=-45, swing_to=45, speed=0.9, radius=0.3,
                danger=False)
    return L
