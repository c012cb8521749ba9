"""Fly between the swings: the ring hangs over the far ledge, and a blade on a long chain sweeps
the gap the thief flies across. Hooked as the blade comes back, he flies into it; hooked as it
goes out to the far end, he is over before it returns."""
import rope_props
from rope_kit import RopeLevel


def build():
    L = RopeLevel(14, "Just in time.", hint_type="ScenePath")
    L.wall("Near Ledge", -2.875, -3.4, 4.05, 2.0, "wall_stone")
    L.thief(-1.8, -2.4)
    L.spikes("Pit Spikes", 0.075, -4.15, 1.85)
    L.wall("Far Ledge", 1.9, -2.4, 1.8, 4.0, "wall_stone")
    L.target("Ring", 1.7, 0.2, "Static")
    rope_props.swing(L, "Pendulum", (-0.4, 3.7), length=3.9, swing_from=-24, swing_to=40, speed=0.55, blade=0.45)
    L.hint_path("When it is out", [(-1.1, -2.1), (0.3, -0.9), (1.7, 0.2)])
    return L
