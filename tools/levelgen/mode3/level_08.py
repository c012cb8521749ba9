"""The whole haul, under his feet: the crown lies low on the right, below the thief and under a
beam. Cast left across the diamond, round the post and back along under the beam, over the gold
to the crown; a saw rides a pole by the crown, so be there while it is up, and all three come
home in one trip."""
import props_kit as props
from rope_kit import RopeLevel

S = "wall_stone"


def build():
    L = RopeLevel(8, "The whole lot, one go.", hint_type="ScenePath", backdrop="level_penthouse_bg")
    L.wall("High Ledge", 3.2, 0.3, 3.6, 0.6, S)
    L.thief(1.75, 0.6, facing=-1)
    L.laser("Laser", 0.6, 4.9, -0.9)
    L.rope_post("Post", -1.7, -1.0, r=0.3)
    L.target("Diamond", -0.4, 0.0, "MultiObject", art="loot_diamond", size=0.55)
    L.target("Gold", 0.0, -2.2, "MultiObject", art="loot_gold", size=0.55)
    L.scenery("Stand", 2.0, -4.1, "crate_wall", ppu=192 / 0.6)
    L.target("Crown", 2.0, -3.3, "MultiObject", art="loot_crown", size=0.7)
    saw = L.saw("Saw", 1.2, -3.9, r=0.35)
    props.mover(L, saw, (1.2, -3.9), (1.2, -1.6), speed=0.6, loop=True)
    L.hint_path("The haul", [(1.05, 0.85), (-0.4, 0.0), (-2.05, -0.9), (-1.8, -1.45), (0.0, -2.2), (1.95, -3.3)])
    return L
