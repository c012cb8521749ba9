"""The last job on the line. A lamp swings across the way to the compartment, whose spiked door
rolls up and down. Brake while the lamp is out of the way, then reach through the doorway while
the door is up."""
from kit import Level, call
import props_kit as props

BG = "level_train_bg"
S = "wall_stone"
DOOR_H = 1.0
SHUT, OPEN = -1.1, 1.2  # the door's centre


def build():
    L = Level(20, "End of the line.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Partition Low", 0.4, -2.45, 0.4, 1.7, S)
    L.wall("Partition High", 0.4, 3.0, 0.4, 7.2, S)
    door = L.wall("Door", 0.4, SHUT, 0.36, DOOR_H, "wall_brick")
    edge = L.hanging_spikes("Door Spikes", 0.4, SHUT - DOOR_H / 2 - 0.25, 0.36)
    L.loot("Diamond", 1.8, -0.3, "diamond")
    for piece, dy in ((door, 0.0), (edge, -DOOR_H / 2 - 0.25)):
        props.mover(L, piece, (0.4, SHUT + dy), (0.4, OPEN + dy), speed=0.8, loop=True, rail=False)
    lamp = props.swing(L, "Lamp", (-0.3, 3.9), length=5.3, swing_from=-18, swing_to=2, speed=0.4, radius=0.3)
    props.lift_area(L, "Brake", -0.5, -2.6, action=[call(lamp, "MoveObject.Stopmove")])
    L.hint_path("Brake", [(-1.23, -2.62), (-0.5, -2.6)])
    L.hint_path("Reach", [(-1.23, -2.62), (1.8, -0.3)])
    return L
