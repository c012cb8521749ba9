"""Two crates plug the doorway of the gold's room; the skylight is laced with a laser. Pushed in
low, the crates tumble into the spiked pit behind the doorway and fill it, and the way is clear."""
from kit import Level

S = "wall_stone"


def build():
    L = Level(17, "Clean sweep.")
    L.thief(-1.6, -3.2)
    # The room: a doorway on the left, a pit just inside it, a skylight above.
    L.wall("Lintel", 0.0, 2.35, 0.3, 0.9, S)
    L.wall("Roof Left", 0.4, 2.7, 0.9, 0.2, S)
    L.wall("Roof Right", 1.95, 2.7, 0.7, 0.2, S)
    L.wall("Back", 2.2, 1.55, 0.2, 2.5, S)
    L.wall("Threshold", -0.2, 0.5, 1.2, 0.2, S)
    L.wall("Floor", 1.9, 0.5, 0.6, 0.2, S)
    L.wall("Pit Left", 0.5, -0.25, 0.2, 1.7, S)
    L.wall("Pit Right", 1.7, -0.25, 0.2, 1.7, S)
    L.wall("Pit Bottom", 1.1, -1.0, 1.4, 0.2, S)
    L.spikes("Pit Spikes", 1.1, -0.65, 0.95)
    # Just inside the doorway, over whatever is left on the threshold.
    L.saw("Saw", 0.72, 1.78, 0.36)
    L.laser("Skylight Laser", 0.85, 1.6, 2.7)
    L.loot("Gold", 1.92, 0.95, "gold")
    L.block("Crate Low", 0.05, 0.92, "Wood", 0.6)
    L.block("Crate High", 0.05, 1.54, "Wood", 0.6)
    return L
