"""The vase waits in a vault behind the thief whose door is shut. Its button lies past the spiked
wall, and nothing stands above it but the swinging weight: catch the weight, ride it over the
spikes, let go on the button, then turn back and reach in through the open door."""
from kit import Level, call, obj, set_active, sprite
import props_kit as props

S = "wall_stone"


def build():
    L = Level(34, "Door, button, vase. In that order.", backdrop="level_vault_bg")
    L.thief(-1.7, -3.2)
    L.rooftop()
    # The vault runs on past the left edge; its door is its only way in.
    L.wall("Vault Floor", -4.25, 0.0, 4.7, 0.3, S)
    L.wall("Vault Roof", -4.25, 1.75, 4.7, 0.3, S)
    door = L.wall("Door", -2.0, 0.875, 0.25, 1.45, "wall_brick")
    L.loot("Vase", -2.45, 0.6, "vase", size=0.65)
    L.wall("Wall", 0.35, -2.2, 0.4, 2.2, S)
    L.spikes("Wall Spikes", 0.35, -0.9, 0.4)
    x, y = 1.75, -3.0
    L.static.append(obj("Button Plate", (x, y), [sprite("block_metal", "scenery", ppu=124 / 0.85)]))
    art = L.scenery("Button Art", x, y, "button_red", ppu=240 / 0.75, order="loot")
    props.lift_area(L, "Button", x, y, w=0.85, h=0.7, art=None, action=[
        set_active(door, False), call(art, "SpriteRenderer.SetSprite", "art/button_red_pressed.png")])
    props.swing(L, "Swing", (0.35, 4.0), length=2.3, swing_from=-45, swing_to=45, speed=0.9, radius=0.3,
                danger=False)
    return L
