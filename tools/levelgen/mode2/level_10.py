"""The phone lies in the next compartment, through a doorway whose door rolls up and down on its
own, its lower edge all spikes. Reach through while it is up, and be out before it comes down."""
from kit import Level
import props_kit as props

BG = "level_train_bg"
S = "wall_stone"
DOOR_H = 1.0
SHUT, OPEN = -1.1, 1.2  # the door's centre


def build():
    L = Level(10, "Mind the doors.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Partition Low", 0.4, -2.45, 0.4, 1.7, S)
    L.wall("Partition High", 0.4, 3.0, 0.4, 7.2, S)
    door = L.wall("Door", 0.4, SHUT, 0.36, DOOR_H, "wall_brick")
    edge = L.hanging_spikes("Door Spikes", 0.4, SHUT - DOOR_H / 2 - 0.25, 0.36)
    L.loot("Phone", 1.8, -0.3, "phone")
    # Door and spikes run the same rail at the same speed, so the spikes stay on its edge.
    for piece, dy in ((door, 0.0), (edge, -DOOR_H / 2 - 0.25)):
        props.mover(L, piece, (0.4, SHUT + dy), (0.4, OPEN + dy), speed=0.8, loop=True, rail=False)
    L.hint_path("Reach", [(-1.23, -2.62), (1.8, -0.3)])
    return L
