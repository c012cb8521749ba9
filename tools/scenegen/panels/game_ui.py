"""The HUD over a level: a bar across the top with home, pause and retry on the left, the level's
title in the middle, and hint (with its count) and skip (after an advert) on the right. Only the
bar takes touches, so the level below it plays as if the HUD were not there."""
from ui_kit import label, rect

ROOT = "GameUI"
BAR = f"{ROOT}/Bar"
ROW_Y = 20  # the buttons sit on the bar's face, above its lip
BUTTON = 120


def hud_button(name, icon, method, x, face="hud_button", pressed="hud_button_pressed", children=(), icon_pos=(0, 2),
               icon_size=84, components=()):
    button = {"type": "Button", "onClick": [{"target": ROOT, "call": f"GameUI.{method}"}]}
    if pressed:
        button["pressedSprite"] = f"art/{pressed}.png"
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (BUTTON, BUTTON), (x, ROW_Y)),
        {"type": "Image", "sprite": f"art/{face}.png"},
        button, *components],
        "children": [
            {"name": "Icon", "layer": "UI", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (icon_size, icon_size), icon_pos),
                {"type": "Image", "sprite": f"art/{icon}.png", "raycastTarget": False}]},
            *children]}


def count_badge():
    """The hints held, on a disc at the button's top right corner; hidden with none held."""
    text = label("Count", "1", (1, 1), (64, 64), (-6, -20), 40, "#FFFFFF")
    text["components"].insert(1, {"type": "Image", "sprite": "art/hud_badge.png", "raycastTarget": False})
    return text


def build():
    # The hint button's face tells whether a hint is held; pressed, it is tinted, not swapped.
    hint = hud_button("Hint", "icon_hint", "Hint", 330, face="hud_hint_face_on", pressed=None,
                      children=[count_badge()],
                      components=[{"type": "Animator", "clip": "anim/hud_hint_pulse.json"}])
    skip = hud_button("Skip", "icon_skip", "Skip", 460, face="hud_skip_face", pressed=None, icon_pos=(-8, 6),
                      icon_size=76)
    title = label("Title", "Level 1", (0.5, 0.5), (360, 96), (65, ROW_Y), 54, "#FFFFFF")
    bar = {"name": "Bar", "layer": "UI", "components": [
        rect((0, 1), (1, 1), (0, 200), (0, 0), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "art/hud_bar.png"}],
        "children": [
            hud_button("Home", "icon_home", "ToHome", -460),
            hud_button("Pause", "icon_pause", "OpenPause", -330),
            hud_button("Retry", "icon_retry", "Retry", -200),
            title, hint, skip]}
    root = {"name": ROOT, "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "anim/Hud.controller.json", "updateMode": "UnscaledTime"},
        {"type": "GameUI", "challengeLevelText": f"{BAR}/Title", "HintText": f"{BAR}/Hint/Count",
         "hintButton": f"{BAR}/Hint", "adsBtnObj": f"{BAR}/Skip", "gameUIAnim": f"{BAR}/Hint",
         "hintImage": f"{BAR}/Hint", "hintImage2": f"{BAR}/Hint/Icon",
         "hintSprite": ["art/hud_hint_face_off.png", "art/hud_hint_face_on.png"],
         "hintSprite2": ["art/hud_hint_bulb_off.png", "art/icon_hint.png"]}],
        "children": [bar]}
    return {"objects": [root]}
