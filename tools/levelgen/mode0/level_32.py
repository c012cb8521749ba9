"""The vault's only door is shut, and its button lies on the roof past a saw that rides a pole up
and down. Reach for the button while the saw is up, let go on it and be home before the blade
comes down; the door slides away, and the crown is a short reach in."""
from kit import Level, call, obj, set_active, sprite
import props_kit as props

S = "wall_stone"


def build():
    L = Level(32, "The saw missed. The door opened.", backdrop="level_vault_bg")
    L.thief(-1.6, -3.2)
    L.rooftop()
    # The vault runs on past the right edge: its door is its only way in.
    L.wall("Vault Floor", 2.65, 0.9, 4.7, 0.3, S)
    L.wall("Vault Roof", 2.65, 2.9, 4.7, 0.3, S)
    door = L.wall("Door", 0.42, 1.9, 0.25, 1.7, "wall_brick")
    L.loot("Crown", 1.7, 1.45, "crown", size=0.7)
    # It starts at the top on its way down: a hand sent at once meets it.
    saw = L.saw("Saw", 0.65, -0.2, 0.4)
    props.mover(L, saw, (0.65, -0.2), (0.65, -2.6), speed=1.3, loop=True)
    x, y = 1.7, -3.0
    L.static.append(obj("Button Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery("Button Art", x, y, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Button", x, y, w=0.85, h=0.7, art=None, action=[
        set_active(door, False), call(art, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])
    return L
