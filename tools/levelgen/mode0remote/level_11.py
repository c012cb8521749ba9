"""Two pieces of loot, one trip: the near end of the shelf is the wrong one. Round its far end
the arm runs over the ring on its stand, and the reel home brings both."""
from kit import Level


def build():
    L = Level(11, "Both pieces, one trip.", backdrop="level_vault_bg")
    L.thief(-1.6, -3.2, requireObj=2)
    L.wall("Shelf", 0.0, 1.0, 2.8, 0.4, "wall_stone")
    L.loot("Gold", 0.0, 1.48, "gold", size=0.75)
    L.scenery("Stand", 0.6, -0.74, "crate_wall", ppu=192 / 0.5)
    L.loot("Ring", 0.6, -0.2, "ring", size=0.7)
    return L
