"""The compartment's spiked door rolls up and down, and in front of it a saw rides its pole across
the way to the doorway. Each keeps its own beat: reach through when the door is up and the saw
has gone by, and be back before either returns."""
from kit import Level
import props_kit as props

BG = "level_train_bg"
S = "wall_stone"
DOOR_H = 1.0
SHUT, OPEN = -1.1, 1.2  # the door's centre


def build():
    L = Level(16, "Perfect timing, twice.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Partition Low", 0.4, -2.45, 0.4, 1.7, S)
    L.wall("Partition High", 0.4, 3.0, 0.4, 7.2, S)
    door = L.wall("Door", 0.4, SHUT, 0.36, DOOR_H, "wall_brick")
    edge = L.hanging_spikes("Door Spikes", 0.4, SHUT - DOOR_H / 2 - 0.25, 0.36)
    L.loot("Phone", 1.8, -0.3, "phone")
    for piece, dy in ((door, 0.0), (edge, -DOOR_H / 2 - 0.25)):
        props.mover(L, piece, (0.4, SHUT + dy), (0.4, OPEN + dy), speed=0.8, loop=True, rail=False)
    saw = L.saw("Saw", -0.3, -2.6, 0.35)
    props.mover(L, saw, (-0.3, -2.6), (-0.3, 0.9), speed=2.0, loop=True)
    L.hint_path("Reach", [(-1.23, -2.62), (1.8, -0.3)])
    return L
