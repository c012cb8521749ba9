"""Two beams across the room, one over the other, and a button under each. The low button turns
the low beam off; the high button, past it, the high one; the ring waits above both. One lift at
a time, each hand comes home empty: low button, high button, ring."""
from kit import Level, call, obj, set_active, sprite
import props_kit as props


def button(L, name, x, y, beam):
    L.static.append(obj(f"{name} Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery(f"{name} Art", x, y, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, name, x, y, w=0.85, h=0.7, art=None, action=[
        set_active(beam, False), call(art, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])


def build():
    L = Level(28, "One switch led to another.", backdrop="level_vault_bg")
    L.thief(-1.6, -3.2)
    low = L.laser("Low Beam", -6.0, 6.0, -1.0)
    high = L.laser("High Beam", -6.0, 6.0, 1.6)
    button(L, "Low Button", 1.6, -2.4, low)
    button(L, "High Button", -1.5, 0.2, high)
    L.loot("Ring", 1.2, 2.9, "ring", size=0.65)
    return L
