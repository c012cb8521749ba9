"""The ring hangs high behind a crane's counterweight, and the counterweight's underside is all
spikes: an arm that bends under it lies on them. The crate on the quay drags anywhere. Set it
down right of the weight and low, and the arm goes under the crate and straight up."""
from kit import Level

BG = "level_harbour_bg"
S = "wall_stone"


def build():
    L = Level(7, "Made my own luck.", hint_type="ScenePath", backdrop=BG)
    L.thief(-1.7, -3.2)
    L.rooftop()
    L.wall("Counterweight", 0.8, 3.4, 0.6, 6.4, S)
    L.hanging_spikes("Weight Spikes", 0.8, -0.05, 0.6)
    L.loot("Ring", 1.9, 2.6, "ring")
    # Beside the thief, clear of the weight: the first thing a finger tries to move.
    L.corner_piece("Crate", -0.4, -2.3, 0.8)
    L.hint_path("Crate", [(-0.4, -2.3), (1.5, -0.6)])
    L.hint_path("Ring", [(-1.23, -2.62), (1.2, -1.4), (2.35, -1.2), (2.35, 0.5), (1.9, 2.6)])
    return L
