"""The gold lies behind a wall crowned with spikes: an arm laid over the top lies on them, and
nothing stands above to bend round, only an iron weight swinging on its chain. Hook it while it
hangs on the thief's side, let it swing the arm high over the spikes, reach down to the gold."""
from kit import Level
import props_kit as props

S = "wall_stone"


def build():
    L = Level(29, "Swung it.")
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Wall", 0.35, -2.2, 0.4, 2.2, S)
    L.spikes("Wall Spikes", 0.35, -0.9, 0.4)
    L.wall("Plinth", 1.75, -3.05, 0.9, 0.5, S)
    L.loot("Gold", 1.75, -2.5, "gold")
    props.swing(L, "Swing", (0.35, 4.0), length=2.3, swing_from=-45, swing_to=45, speed=0.9, radius=0.3,
                danger=False)
    return L
