"""Over the wall, down to the gold: the only way is one straight drop from the wall's top, and a
saw on a chain swings through it. Wait for the blade to swing away, reach in and let go before
it comes back; the arm lies in its path all the way in and all the way home."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(22, "Timing is everything.")
    L.thief(-1.8, -3.2)
    # Standing on the roof, which the arm cannot pass: the top is the only way over.
    L.rooftop()
    L.wall("Wall", -0.95, -0.8, 0.25, 5.0, S)
    L.wall("Plinth", 1.3, -1.9, 1.0, 0.5, S)
    L.loot("Gold", 1.3, -1.3, "gold")
    # It swings mostly on the gold's side; near the wall it crosses the drop.
    saw = props.swing(L, "Pendulum", (0.6, 3.4), length=2.6, swing_from=-18, swing_to=32, speed=0.8,
                      radius=0.4)
    L.blade_on_swing(saw, 0.4)
    return L
