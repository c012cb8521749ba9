"""The ring hangs high behind a banner whose hem is all spikes, as on the quay, and only a crate
put down low beyond the banner gives the arm a corner. But a scanning beam sweeps the gallery,
snaps back and rests: set the crate and reach for the ring while it rests."""
from kit import Level
import props_kit as props

BG = "level_museum_day_bg"
S = "wall_stone"
FROM, TO = 2.56, -1.0
Y1, Y2 = -3.0, 3.2


def build():
    L = Level(18, "Sweep, snap, steal.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Banner", 0.8, 3.4, 0.6, 6.4, "wall_brick")
    L.hanging_spikes("Banner Spikes", 0.8, -0.05, 0.6)
    L.loot("Ring", 1.9, 2.6, "ring")
    L.corner_piece("Crate", -0.4, -2.3, 0.8)
    beam = L.vlaser("Scanner", FROM, Y1, Y2)
    for piece, y in ((beam, (Y1 + Y2) / 2), (L.static_path("Scanner Bottom"), Y1 - 0.2),
                     (L.static_path("Scanner Top"), Y2 + 0.2)):
        props.mover(L, piece, (FROM, y), (TO, y), speed=1.4, delay=4.5, rail=False)
    L.hint_path("Crate", [(-0.4, -2.3), (1.5, -0.6)])
    L.hint_path("Ring", [(-1.23, -2.62), (1.2, -1.4), (2.1, -1.2), (2.1, 0.5), (1.9, 2.6)])
    return L
