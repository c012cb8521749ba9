"""A beam across the whole room, its alarm button behind the pillar, and two pieces above it: the
gold on the shelf and the ring tucked under the shelf's right end. Round the shelf's left end the
gold comes home alone, and one piece is not the job. Button first, then up the right, over the
shelf's end onto the gold: the reel home sweeps the ring up on its way."""
from kit import Level, call, obj, set_active, sprite
import props_kit as props

S = "wall_stone"


def build():
    L = Level(31, "Alarm off, pockets full.")
    L.thief(-1.6, -3.2, requireObj=2)
    L.rooftop()
    laser = L.laser("Laser", -6.0, 6.0, 0.9)
    L.wall("Pillar", 0.3, -2.05, 0.4, 2.5, S)
    x, y = 1.55, -3.0
    L.static.append(obj("Alarm Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery("Alarm Button Art", x, y, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Alarm Button", x, y, w=0.85, h=0.7, art=None, action=[
        set_active(laser, False), call(art, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])
    L.wall("Shelf", 0.3, 2.3, 2.8, 0.3, S)
    L.loot("Gold", 0.3, 2.8, "gold", size=0.7)
    L.loot("Ring", 1.45, 1.85, "ring", size=0.45)
    return L
