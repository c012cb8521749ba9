"""The painting hangs over a beam that runs the whole width of the room: no way up misses it. The
alarm button behind the pillar switches it off, but only a hand lifted on the button does it,
and the hand comes home empty. Over the pillar to the button, let go, then up to the painting."""
from kit import Level, call, set_active, sprite, obj
import props_kit as props

S = "wall_stone"


def build():
    L = Level(26, "First the alarm, then the art.")
    L.thief(-1.6, -3.2)
    L.rooftop()
    laser = L.laser("Laser", -6.0, 6.0, 0.9)
    L.loot("Painting", 0.9, 2.4, "painting", size=0.8)
    # The pillar stands on the roof: the button behind it is reached over its top.
    L.wall("Pillar", 0.3, -2.05, 0.4, 2.5, S)
    L.static.append(obj("Alarm Plate", (1.55, -3.0), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    button = L.scenery("Alarm Button Art", 1.55, -3.0, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Alarm Button", 1.55, -3.0, w=0.85, h=0.7, art=None, action=[
        set_active(laser, False), call(button, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])
    return L
