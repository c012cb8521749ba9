"""The gold lies behind a wall with one door in it, and a saw runs up and down the wall's far face
across the way down. The blue button by the thief stops the saw dead where it is: let go on it
while the saw is up by the ceiling, then through the door and down to the gold. Stopped low, the
saw stays in the way for good."""
from kit import Level, call, obj, sprite
import props_kit as props

S = "wall_stone"


def build():
    L = Level(38, "Stopped it cold.")
    L.thief(-1.6, -3.2)
    L.rooftop()
    # The wall stands on the roof and runs on past the top of every screen: the door is the way.
    L.wall("Wall Low", 0.5, -1.75, 0.4, 3.1, S)
    L.wall("Wall High", 0.5, 3.9, 0.4, 5.4, S)
    L.wall("Plinth", 1.9, -3.05, 0.8, 0.5, S)
    L.loot("Gold", 1.9, -2.5, "gold")
    saw = L.saw("Saw", 1.25, -2.2, r=0.38)
    props.mover(L, saw, (1.25, -2.2), (1.25, 2.9), speed=1.0, loop=True)
    x, y = -0.35, -2.95
    L.static.append(obj("Button Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery("Button Art", x, y, "button_blue", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Button", x, y, w=0.85, h=0.7, art=None, action=[
        call(saw, "MoveObject.Stopmove"), call(art, "SpriteRenderer.SetSprite", "art/button_blue_pressed.png")])
    return L
