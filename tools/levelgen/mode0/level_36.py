"""The crown hangs over a beam that runs the whole width of the room, and the button that turns
it off is nowhere to be seen: only the foot of its plate shows under a sheet of dust by the
floor. Wipe the dust away, lift the hand on the button, then up to the crown."""
from kit import Level, call, obj, set_active, sprite
from stamp_kit import stamp_area
import props_kit as props

S = "wall_stone"


def build():
    L = Level(36, "Dusted off the alarm.", backdrop="level_museum_bg")
    L.thief(-1.6, -3.2)
    L.rooftop()
    beam = L.laser("Beam", -6.0, 6.0, 0.9)
    L.loot("Crown", 0.9, 2.5, "crown", size=0.75)
    x, y = 1.6, -2.95
    L.static.append(obj("Button Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery("Button Art", x, y, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Button", x, y, w=0.85, h=0.7, art=None, action=[
        set_active(beam, False), call(art, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])
    # The plate's foot peeks out under the dust: there is something to find down there.
    dust = L.static_path("Dust")
    stamp_area(L, "Dust", 1.55, -2.05, size=1.6, percent=0.4, action=[set_active(dust, False)])
    return L
