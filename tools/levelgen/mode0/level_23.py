"""The crown is somewhere behind a sheet of dust, and so is everything else: where the way up
through the floor is, the saw beside it, the post above it. Reach in blind and there is nothing to
take (the crown is only there to be grabbed once it has been seen), and the saw may find the arm;
wipe the dust away first (the rest falls once half is gone) and the path shows: up through the
gap, over the post, down onto the crown."""
from kit import Level, set_active
from stamp_kit import stamp_area

S = "wall_stone"


def build():
    L = Level(23, "Dusted, planned, done.", backdrop="level_museum_bg")
    L.thief(-1.6, -3.2)
    # A floor across the whole room; its gap is under the dust.
    L.wall("Floor Left", -2.6, 0.9, 4.6, 0.25, S)
    L.wall("Floor Right", 2.7, 0.9, 4.4, 0.25, S)
    L.saw("Saw", 1.1, 1.42, 0.35)
    L.post("Post", 0.1, 2.75, 0.3)
    crown = L.loot("Crown", 1.8, 2.2, "crown")
    L.dynamic[-1]["active"] = False
    dust = L.static_path("Dust")
    stamp_area(L, "Dust", 0.4, 1.5, size=3.6, percent=0.5, action=[set_active(dust, False), set_active(crown, True)])
    return L
