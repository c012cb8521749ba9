"""Touch the alarm button and let go: nothing comes home. The short way up is a laser; the long
way snakes round two walls."""
from kit import Level, set_active


def build():
    L = Level(5, "Alarm off. Nobody heard a thing.", backdrop="level_vault_bg")
    L.wall("Low Wall", -2.15, -0.3, 5.5, 0.5, art="wall_stone")
    L.wall("High Wall", 0.25, 1.5, 2.3, 0.5, art="wall_stone")
    # The gap beside the high wall is the short way to the button: it is guarded.
    L.laser("Laser", 1.4, 4.9, 1.5)
    pressed = L.switch("Alarm Button", 0.75, 2.3, width=0.75)
    laser = L.static_path("Laser")
    L.thief(-1.6, -3.25, TouchOnly=True, grapBack=pressed + [set_active(laser, False)])
    L.tutorial("/Tutorial/Tut5", "Just touch the button to switch off the alarm!", y=-300)
    return L
