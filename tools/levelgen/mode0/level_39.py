"""Two switches for two dangers. The wall's door is laced with a laser curtain, and behind it a
saw runs up and down across the way down to the gold. The red button turns the curtain off; the
blue one stops the saw where it is, so it waits until the saw is up by the ceiling. Red, blue
in time, then through the door."""
from kit import Level, call, obj, set_active, sprite
import props_kit as props

S = "wall_stone"


def button(L, name, x, y, colour, action):
    L.static.append(obj(f"{name} Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery(f"{name} Art", x, y, f"button_{colour}", ppu=240 / 0.75, order="loot")
    props.lift_area(L, name, x, y, w=0.85, h=0.7, art=None,
                    action=action + [call(art, "SpriteRenderer.SetSprite", f"art/button_{colour}_pressed.png")])


def build():
    L = Level(39, "Two switches, no witnesses.", backdrop="level_vault_bg")
    L.thief(-1.6, -3.2)
    L.rooftop()
    L.wall("Wall Low", 0.5, -1.75, 0.4, 3.1, S)
    L.wall("Wall High", 0.5, 3.9, 0.4, 5.4, S)
    curtain = L.vlaser("Curtain", 0.5, -0.05, 1.05)
    L.wall("Plinth", 1.9, -3.05, 0.8, 0.5, S)
    L.loot("Gold", 1.9, -2.5, "gold")
    saw = L.saw("Saw", 1.25, -2.2, r=0.38)
    props.mover(L, saw, (1.25, -2.2), (1.25, 2.9), speed=1.0, loop=True)
    # The red one sits up by the door, the blue one by the thief's feet.
    button(L, "Red Button", -1.7, 0.4, "red", [set_active(curtain, False)])
    button(L, "Blue Button", -0.35, -2.95, "blue", [call(saw, "MoveObject.Stopmove")])
    return L
