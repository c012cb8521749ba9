"""The painting hangs above a beam; the beam's button lies behind a screen whose far face bristles
with spikes, and nothing out there to bend round. Drag the wooden block up beside the screen's
top, send the arm over the screen and round the block, down to the button; let go, and the way up
to the painting is clear."""
from kit import Level, call, obj, set_active, sprite
import props_kit as props

S = "wall_stone"


def build():
    L = Level(33, "A corner of my own, a switch of theirs.", backdrop="level_museum_bg")
    L.thief(-1.6, -3.2)
    L.rooftop()
    laser = L.laser("Laser", -6.0, 6.0, 2.9)
    L.loot("Painting", 0.9, 3.5, "painting", size=0.75)
    L.wall("Screen", 0.2, -1.35, 0.25, 3.9, S)
    L.wall_spikes("Screen Spikes", 0.325, -0.9, 2.6, points=1)
    x, y = 1.55, -3.0
    L.static.append(obj("Button Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery("Button Art", x, y, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Button", x, y, w=0.85, h=0.7, art=None, action=[
        set_active(laser, False), call(art, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])
    # Off to the right, clear of the spikes: dragged up beside the screen's top it is the corner
    # the arm bends round on its way down.
    L.corner_piece("Block", 1.9, -1.5, 0.8)
    return L
