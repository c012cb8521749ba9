"""Salt has crusted over the harbour office's window, and something runs to and fro behind it.
Reach through blind and the saw on the rail finds the arm; wipe the window first, watch the
blade's beat, and reach as it goes by."""
from kit import Level, set_active
import props_kit as props
from stamp_kit import stamp_area

BG = "level_harbour_bg"


def build():
    L = Level(9, "Look before you leap.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.scenery("Pedestal", 1.0, 1.75, "crate_wall", ppu=192 / 0.9)
    L.loot("Wallet", 1.0, 2.45, "wallet")
    saw = L.saw("Saw", -1.3, 0.4, 0.4)
    props.mover(L, saw, (-1.3, 0.4), (1.6, 0.4), speed=1.2, loop=True)
    dust = L.static_path("Salt")
    stamp_area(L, "Salt", 0.15, 0.4, size=3.2, percent=0.5, action=[set_active(dust, False)])
    L.hint_path("Wipe", [(-1.2, 1.5), (1.5, 1.5), (-1.2, 0.4), (1.5, 0.4), (-1.2, -0.7), (1.5, -0.7)])
    L.hint_path("Reach", [(-1.23, -2.62), (1.0, 2.45)])
    return L
