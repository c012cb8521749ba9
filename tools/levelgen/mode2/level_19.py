"""The gold sits on a buoy behind a laser that stands on the water; the only way past is under
the beam, and nothing out there to bend round but a raft drifting to and fro. Catch its far
corner while it drifts past the laser, go up to the gold, and be home before it drifts back."""
from kit import Level, obj, sprite
import props_kit as props

BG = "level_harbour_bg"
RAFT_W, RAFT_Y = 1.0, -0.15


def build():
    L = Level(19, "Went with the flow.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    props.water_loop(L, "Harbour", 0.0, -1.75, 9.2, 2.7, speed=0.4)
    L.vlaser("Laser", 1.0, 0.5, 3.4)
    L.scenery("Buoy", 2.0, 1.25, "crate_wall", ppu=192 / 0.7)
    L.loot("Gold", 2.0, 1.85, "gold")
    # A raft of planks the arm bends round like a wall.
    L.static.append(obj("Raft", (-1.6, RAFT_Y), [
        sprite("block_wood_long", "scenery", ppu=228 / RAFT_W),
        {"type": "BoxCollider2D", "size": [RAFT_W, round(RAFT_W * 132 / 228 * 0.8, 4)]},
        {"type": "SpriteOutline", "color": "#00FFFF"}], layer="Obstacle"))
    props.mover(L, L.static_path("Raft"), (-1.6, RAFT_Y), (1.9, RAFT_Y), speed=0.7, loop=True, rail=False)
    L.hint_path("Under", [(-1.23, -2.62), (2.3, -0.9), (2.55, 0.4), (2.0, 1.85)])
    return L
