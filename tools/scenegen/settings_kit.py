"""Pieces the settings and pause panels share: the row of three switches (each a button whose
picture shows on or off), the flag badge, and the development level jump."""
from result_kit import icon_button, picture
from ui_kit import label, rect

INK = "#5A3A52"


def root(cls, fields, frame):
    """The panel's top object: dims the game, takes the touches, and plays the shared panel animation."""
    return {"objects": [{"name": cls, "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.08, 0.05, 0.12, 0.62]},
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "anim/Panel.controller.json", "updateMode": "UnscaledTime"},
        {"type": cls, **fields}],
        "children": [frame]}]}
CODES = ["en", "fr", "vi", "es", "gm", "in", "ita", "jp", "kr", "ru", "tr", "ar", "pt", "id"]
FLAGS = [f"art/flag_{c}.png" for c in CODES]
SWITCHES = [  # name, method, on icon, off icon, caption key, English caption
    ("Sound", "Sound", "icon_sound_on", "icon_sound_off", "/Settings/SoundText", "Sound"),
    ("Music", "Music", "icon_music_on", "icon_music_off", "/Settings/MusicText", "Music"),
    ("Vibration", "Vibration", "icon_vibration", "icon_vibration", "/Settings/VibrationText", "Vibration"),
]


def switch(cls, name, method, on_icon, off_icon, key, caption, x, y):
    """A square button over its caption; its On and Off pictures are the state pair."""
    off = picture("Off", off_icon, (120, 120), (0, 10))
    if on_icon == off_icon:  # one picture for both: off is the same, greyed out and struck through
        off["components"][1]["color"] = [1, 1, 1, 0.4]
        off["children"] = [{"name": "Strike", "layer": "UI", "rotation": -40, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (150, 16), (0, 0)), {"type": "Image", "color": "#EF4B3F",
                                                              "raycastTarget": False}]}]
    return {"name": name, "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (250, 300), (x, y))], "children": [
        {"name": "Button", "layer": "UI", "components": [
            rect((0.5, 1), (0.5, 1), (200, 200), (0, -100)),
            {"type": "Image", "sprite": "art/button_blue.png", "imageType": "Sliced"},
            {"type": "Button", "pressedSprite": "art/button_blue_pressed.png",
             "onClick": [{"target": cls, "call": f"{cls}.{method}"}]}],
            "children": [picture("On", on_icon, (120, 120), (0, 10)), off]},
        label("Caption", caption, (0.5, 0), (250, 70), (0, 40), 38, INK, key=key)]}


def switch_row(cls, frame, y):
    """The three switches and the fields that name their state pairs."""
    xs = [-270, 0, 270]
    row = {"name": "Switches", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (820, 300), (0, y))],
           "children": [switch(cls, *s, x, -150) for s, x in zip(SWITCHES, xs)]}
    base = f"{frame}/Switches"
    fields = {"unmuteObj": f"{base}/Sound/Button/On", "muteObj": f"{base}/Sound/Button/Off",
              "unmuteMusicObj": f"{base}/Music/Button/On", "muteMusicObj": f"{base}/Music/Button/Off",
              "vibrationObj": f"{base}/Vibration/Button/On", "unVibrationObj": f"{base}/Vibration/Button/Off"}
    return row, fields


def level_row(cls, y):
    """The development level jump: a number stepped with - and +, and APPLY. Shown by the panel's
    code only in unlock-all builds."""
    def small(name, caption, method, x, width=110):
        return {"name": name, "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (width, 100), (x, 0)),
            {"type": "Image", "sprite": "art/button_yellow.png", "imageType": "Sliced"},
            {"type": "Button", "pressedSprite": "art/button_yellow_pressed.png",
             "onClick": [{"target": cls, "call": f"{cls}.{method}"}]}],
            "children": [label("Label", caption, (0.5, 0.5), (width - 20, 70), (0, 6), 36, "#FFFFFF")]}
    return {"name": "LevelJump", "layer": "UI", "active": False,
            "components": [rect((0.5, 1), (0.5, 1), (760, 110), (0, y))], "children": [
                label("Caption", "LEVEL: ", (0.5, 0.5), (160, 70), (-300, 0), 36, INK),
                small("Down", "-", "LevelDown", -160),
                label("Level", "1", (0.5, 0.5), (130, 70), (-40, 0), 40, INK),
                small("Up", "+", "LevelUp", 80),
                small("Apply", "APPLY", "ApplyLevel", 270, 210)]}


def wide_button(name, sprite, icon, caption, key, cls, method, pos, size=(640, 124)):
    return icon_button(name, sprite, icon, {"target": cls, "call": f"{cls}.{method}"}, pos, size, caption, key,
                       anchor=(0.5, 1), font_size=42)
