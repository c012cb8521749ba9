"""A scanning beam sweeps the gallery from right to left, snaps back and rests before the next
sweep. Reach for the vase while it sweeps and it crosses the arm; go the moment it has snapped
back, while it rests."""
from kit import Level
import props_kit as props

BG = "level_museum_day_bg"
FROM, TO = 2.4, -0.7
Y1, Y2 = -3.0, 3.0


def build():
    L = Level(14, "In the blink of an eye.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.scenery("Pedestal", 0.8, 0.35, "crate_wall", ppu=192 / 0.9)
    L.loot("Vase", 0.8, 1.1, "vase")
    beam = L.vlaser("Scanner", FROM, Y1, Y2)
    # The beam and both its emitters ride together; none shows a rail.
    for piece, y in ((beam, (Y1 + Y2) / 2), (L.static_path("Scanner Bottom"), Y1 - 0.2),
                     (L.static_path("Scanner Top"), Y2 + 0.2)):
        props.mover(L, piece, (FROM, y), (TO, y), speed=1.2, delay=2.0, rail=False)
    L.hint_path("Wait", [(TO, 3.5), (FROM, 3.5)])
    L.hint_path("Reach", [(-1.23, -2.62), (0.8, 1.1)])
    return L
