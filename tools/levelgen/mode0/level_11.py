"""Two pieces of loot, one trip: reel the gold home round the left and the arm sweeps up the ring too."""
from kit import Level


def build():
    L = Level(11, "Both pieces, one trip.", backdrop="level_vault_bg")
    L.thief(0.9, -3.2, requireObj=2)
    # the gold waits on the shelf; round its left end the arm runs straight over the ring
    L.wall("Shelf", 0.0, 1.0, 2.8, 0.4, "wall_stone")
    L.loot("Gold", 0.0, 1.48, "gold", size=0.75)
    L.scenery("Stand", -0.3, -0.82, "crate_wall", ppu=192 / 0.5)
    L.loot("Ring", -0.3, -0.28, "ring", size=0.7)
    return L
