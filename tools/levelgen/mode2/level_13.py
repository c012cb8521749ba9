"""The wallet rattles to and fro along the luggage rack on a trolley, too quick to catch, and
half its run lies behind a laser. Pull the brake while the trolley is on the thief's side, and
the wallet waits there to be taken."""
from kit import Level, call
import props_kit as props

BG = "level_train_bg"
RACK_Y = 2.2


def build():
    L = Level(13, "Emergency stop.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.vlaser("Laser", 0.6, -3.0, 1.4)
    trolley = L.scenery("Trolley", 2.0, RACK_Y, "block_wood_long", ppu=192 / 1.0, order="loot")
    wallet = L.loot("Wallet", 2.0, RACK_Y + 0.4, "wallet")
    stops = []
    for piece, dy in ((trolley, 0.0), (wallet, 0.4)):
        props.mover(L, piece, (2.0, RACK_Y + dy), (-1.9, RACK_Y + dy), speed=2.4, loop=True, rail=dy == 0)
        stops.append(call(piece, "MoveObject.Stopmove"))
    props.lift_area(L, "Brake", -0.7, 0.8, action=stops)
    L.hint_path("Brake", [(-1.23, -2.62), (-0.7, 0.8)])
    L.hint_path("Reach", [(-1.23, -2.62), (-1.0, 2.6)])
    return L
