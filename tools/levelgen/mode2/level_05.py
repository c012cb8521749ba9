"""The gold drifts back and forth on a raft, and a laser stands up out of the water in the middle
of the harbour. Reach for the raft on the far side and the arm crosses the beam; wait for it to
drift over to the thief's side, then reach."""
from kit import Level
import props_kit as props

BG = "level_harbour_bg"


def build():
    L = Level(5, "Fished it out.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    props.water_loop(L, "Harbour", 0.0, -1.75, 9.2, 2.7, speed=0.4)
    L.vlaser("Laser", 0.35, -2.7, 2.6)
    raft = L.scenery("Raft", 1.8, -0.35, "block_wood_long", ppu=192 / 1.2, order="loot")
    gold = L.loot("Gold", 1.8, 0.05, "gold")
    # Raft and gold run the same rail at the same speed, so the gold rides the raft.
    for piece, dy in ((raft, 0.0), (gold, 0.4)):
        props.mover(L, piece, (1.8, -0.35 + dy), (-1.8, -0.35 + dy), speed=0.6, loop=True, rail=False)
    L.hint_path("Wait", [(1.8, 0.7), (-0.6, 0.7)])
    L.hint_path("Reach", [(-1.23, -2.62), (-0.6, 0.05)])
    return L
