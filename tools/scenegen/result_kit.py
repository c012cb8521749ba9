"""Pieces the two result panels share: the dimmed root with its own animator, pictures, and
buttons that show an icon (with an optional caption)."""
from ui_kit import label, rect


def root(cls, fields, frame, anim_field=False):
    """The panel's top object: dims the game, takes the touches, and carries the panel's animator."""
    return {"objects": [{"name": cls, "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.08, 0.05, 0.12, 0.62]},
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": f"anim/{cls}.controller.json", "updateMode": "UnscaledTime"},
        {"type": cls, **({"anim": cls} if anim_field else {}), **fields}],
        "children": [frame]}]}


def picture(name, sprite, size, pos, anchor=(0.5, 0.5), active=True, children=None):
    o = {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, size, pos),
        {"type": "Image", "sprite": f"art/{sprite}.png", "raycastTarget": False}]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def icon_button(name, sprite, icon, call, pos, size=(200, 160), caption=None, key=None, anchor=(0.5, 0),
                active=True, font_size=44):
    """A chunky button with an icon; with a caption the icon sits on the left and the words fill the rest."""
    if caption is None:
        children = [picture("Icon", icon, (96, 96), (0, 12))]
    else:
        children = [picture("Icon", icon, (84, 84), (-size[0] / 2 + 70, 12)),
                    label("Label", caption, (0.5, 0.5), (size[0] - 130, size[1] - 50), (50, 12), font_size,
                          "#FFFFFF", key=key)]
    o = {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, size, pos),
        {"type": "Image", "sprite": f"art/{sprite}.png", "imageType": "Sliced"},
        {"type": "Button", "pressedSprite": f"art/{sprite}_pressed.png", "onClick": [call]}],
        "children": children}
    if not active:
        o["active"] = False
    return o
