"""Water: the crate blocks the low tunnel to the flooded pit; pushed in, wood floats up the chimney and out of the way.
The diamond waits under a ledge in the water, just above the spikes: down past the ledge's end,
then back in under it."""
from kit import Level


def build():
    L = Level(8, "Wood floats, thieves win.", backdrop="level_vault_bg")
    L.thief(-1.55, -3.2)
    # the tunnel is too low to pass the crate: it has to go somewhere
    L.wall("Ceiling", 0.0, -2.3, 1.5, 0.3, "wall_stone")
    L.wall("Floor", 0.0, -3.35, 1.5, 0.3, "wall_stone")
    # the flooded pit and the chimney above it, one shaft
    L.wall("Shaft Left", 0.75, -0.95, 0.2, 2.5, "wall_stone")
    L.wall("Shaft Right", 2.15, -2.2, 0.2, 5.2, "wall_stone")
    L.wall("Chimney Cap", 1.45, 0.4, 1.6, 0.2, "wall_stone")
    L.wall("Pit Left", 0.75, -4.05, 0.2, 1.7, "wall_stone")
    L.wall("Pit Bottom", 1.45, -4.8, 1.6, 0.2, "wall_stone")
    L.water("Pit Water", 1.45, -3.95, 1.2, 1.5)
    L.spikes("Spikes", 1.45, -4.55, 1.2)
    # the diamond hides under a ledge off the far wall: a straight reach lands on the ledge
    L.wall("Ledge", 1.7, -3.6, 0.7, 0.2, "wall_stone")
    L.block("Crate", 0.15, -2.89, "Wood")
    L.loot("Diamond", 1.8, -4.02, "diamond", size=0.5)
    L.tutorial("/Tutorial/Tut8", "Careful! The water pushes things around.")
    return L
