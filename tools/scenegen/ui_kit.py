"""Building blocks of the shell's panels (message box, quit, no connection), written out as prefab
files in the scene format.

Each panel lives in its own file under panels/ (a build() that returns panel(...)); each scene that
holds them in its own file under scenes/; build.py writes them all to assets/prefabs/ui/ and
assets/scenes/. A panel file's references start at its own top object ("QuitPanel/Frame/Message"),
so the panel works wherever a scene puts it.
"""
import json

PREFABS = "prefabs/ui"
BANNER = 150  # the test banner's strip at the foot of the screen, in canvas units


def prefab_path(name):
    return f"{PREFABS}/{name}.json"


def instance(name, **keys):
    """A scene node that places the panel prefab `name` (keys: name, active, overrides, ...)."""
    return {"prefab": prefab_path(name), **keys}


def dump(document):
    return json.dumps(document, indent=2, ensure_ascii=False) + "\n"


def rect(anchor_min, anchor_max, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def on_screen():
    """Shrinks a dialog's frame on a short screen so all of it shows, clear of the banner's strip."""
    # The top margin leaves room for a close button that juts out of the frame's corner.
    return {"type": "ShrinkToFit", "bottom": BANNER + 10, "top": 50}


def label(name, text, anchor, size, pos, font_size, color="#5A3A52", font="NotoSans-Bold", key=None):
    """A text label; with a key it follows the language (text is then the English default)."""
    components = [
        rect(anchor, anchor, size, pos),
        {"type": "Text", "text": text, "font": font, "fontSize": font_size, "color": color, "alignment": "Centre",
         "raycastTarget": False}]
    if key:
        components.append({"type": "LocalizationText", "id": key})
    return {"name": name, "layer": "UI", "components": components}


def button(name, sprite, caption, key, on_click, pos, size=(340, 160)):
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0), (0.5, 0), size, pos),
        {"type": "Image", "sprite": f"art/{sprite}.png", "imageType": "Sliced"},
        {"type": "Button", "pressedSprite": f"art/{sprite}_pressed.png", "onClick": on_click}],
        "children": [label("Label", caption, (0.5, 0.5), (size[0] - 30, size[1] - 50), (0, 12), 48, "#FFFFFF",
                           key=key)]}


def close_button(cls, method, size=110):
    """The round close button in a frame's top right corner."""
    return {"name": "CloseButton", "layer": "UI", "components": [
        rect((1, 1), (1, 1), (size, size), (-40, -40)),
        {"type": "Image", "sprite": "art/button_close.png"},
        {"type": "Button", "pressedSprite": "art/button_close_pressed.png",
         "onClick": [{"target": cls, "call": f"{cls}.{method}"}]}]}


def panel(cls, title, message, buttons, extra_fields=None, frame_size=(880, 820), title_key=None, message_key=None,
          title_size=64):
    """A panel frame as a prefab document; title and message without a key are set by the panel's
    code (SetUp). buttons: (name, sprite, caption, key, method of the panel, position). A long title
    takes a smaller title_size: the ribbon holds one line."""
    fields = {"type": cls}
    fields.update(extra_fields or {})
    root = {"name": cls, "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.08, 0.05, 0.12, 0.62]},  # dims the game and takes the touches
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "anim/Panel.controller.json", "updateMode": "UnscaledTime"},
        fields],
        "children": [{"name": "Frame", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), frame_size, (0, 40)), on_screen(),
            {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
            "children": [
                label("Title", title, (0.5, 1), (frame_size[0] - 160, 110), (0, -66), title_size, "#FFFFFF", key=title_key),
                label("Message", message, (0.5, 0.5), (frame_size[0] - 240, 360), (0, 40), 52, key=message_key),
                *[button(n, s, c, k, [{"target": cls, "call": f"{cls}.{m}"}], p) for n, s, c, k, m, p in buttons],
            ]}]}
    return {"objects": [root]}
