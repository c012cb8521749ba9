"""Two walls, two doors in each: the doors straight ahead are guarded, the crooked way between them is not."""
from kit import Level


def build():
    L = Level(10, "Nobody saw a thing.", hint_type="ScenePath")
    L.thief(1.55, -3.2, facing=-1)
    # the walls run on past the screen's edges, so the doors are the only ways through
    # the lower wall: the door above the thief has a beam across it, the far one is open
    L.wall("Low Stub", -4.1, -0.35, 3.8, 0.4)
    L.wall("Low Middle", -0.2, -0.35, 2.2, 0.4)
    L.wall("Low Right", 3.9, -0.35, 4.2, 0.4)
    L.laser("Low Laser", 1.1, 1.6, -0.35)
    # the upper wall: a saw waits in the door above the open one, the door across is free
    L.wall("High Stub", -4.1, 1.75, 3.8, 0.4)
    L.wall("High Middle", -0.2, 1.75, 2.2, 0.4)
    L.wall("High Right", 3.9, 1.75, 4.2, 0.4)
    L.saw("Saw", -1.75, 1.75, 0.38)
    L.loot("Crown", -1.3, 2.9, "crown")
    L.hint_path("Way", [(1.09, -2.62), (-1.75, -1.3), (-1.75, 0.7), (1.35, 0.7), (1.35, 2.7), (-1.3, 2.9)])
    L.tutorial_low("/Tutorial/Tut10", "Stuck? Use a hint!")
    return L
