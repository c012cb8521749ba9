"""The train's compartment, shared by the Mode2 levels set on the line: the thief in one car, a
partition with a doorway, and in it a brick door with a spiked lower edge rolling up and down."""
import props_kit as props

BG = "level_train_bg"
DOOR_H = 1.0
SHUT, OPEN = -1.1, 1.2  # the door's centre


def compartment(L):
    """Lays the thief, the car's floor, the partition and the rolling door into level L."""
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Partition Low", 0.4, -2.45, 0.4, 1.7, "wall_stone")
    L.wall("Partition High", 0.4, 3.0, 0.4, 7.2, "wall_stone")
    door = L.wall("Door", 0.4, SHUT, 0.36, DOOR_H, "wall_brick")
    edge = L.hanging_spikes("Door Spikes", 0.4, SHUT - DOOR_H / 2 - 0.25, 0.36)
    # Door and spikes run the same rail at the same speed, so the spikes stay on its edge.
    for piece, dy in ((door, 0.0), (edge, -DOOR_H / 2 - 0.25)):
        props.mover(L, piece, (0.4, SHUT + dy), (0.4, OPEN + dy), speed=0.8, loop=True, rail=False)
