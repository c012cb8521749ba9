#!/usr/bin/env python3
"""Writes the shell's panels (message box, quit, no connection) into assets/scenes/Main.json.

The panels share one layout, so they are written from one description instead of by hand.
Run from the repository root: tools/scenegen/shell_panels.py
"""
import json
import pathlib

MAIN = pathlib.Path("assets/scenes/Main.json")
BASE = "Canvas/Panels"


def rect(anchor_min, anchor_max, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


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


def panel(cls, title, message, buttons, extra_fields=None, frame_size=(880, 820), title_key=None, message_key=None):
    """A panel frame; title and message without a key are set by the panel's code (SetUp)."""
    path = f"{BASE}/{cls}"
    fields = {"type": cls}
    fields.update(extra_fields or {})
    return {"name": cls, "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.08, 0.05, 0.12, 0.62]},  # dims the game and takes the touches
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "anim/Panel.controller.json", "updateMode": "UnscaledTime"},
        fields],
        "children": [{"name": "Frame", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), frame_size, (0, 40)),
            {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
            "children": [
                label("Title", title, (0.5, 1), (frame_size[0] - 160, 110), (0, -66), 64, "#FFFFFF", key=title_key),
                label("Message", message, (0.5, 0.5), (frame_size[0] - 240, 360), (0, 40), 52, key=message_key),
                *[button(n, s, c, k, [{"target": f"{path}", "call": f"{cls}.{m}"}], p) for n, s, c, k, m, p in buttons],
            ]}]}


def main():
    scene = json.loads(MAIN.read_text())
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["children"] = [c for c in canvas["children"] if c["name"] != "Panels"]
    panels = {"name": "Panels", "layer": "UI", "components": [rect((0, 0), (1, 1)), {"type": "PanelManager"}],
              "children": [
                  panel("MessagePanel", "Notice", "", [("Ok", "button_green", "OK", "/Common/OkText", "Close", (0, 150))],
                        {"messageText": f"{BASE}/MessagePanel/Frame/Message",
                         "titleText": f"{BASE}/MessagePanel/Frame/Title"}),
                  panel("QuitPanel", "Quit?", "Leave the game? Your progress is saved.",
                        [("Quit", "button_red", "Quit", "/Quit/Quit", "Quit", (-178, 150)),
                         ("Stay", "button_green", "Stay", "/Quit/Stay", "Close", (178, 150))],
                        {"messageText": f"{BASE}/QuitPanel/Frame/Message"},
                        title_key="/Quit/Title", message_key="/Quit/Message"),
                  panel("UINoInternetPanel", "No connection", "Check your internet connection and try again.",
                        [("Ok", "button_blue", "OK", "/Common/OkText", "Close", (0, 150))],
                        title_key="/Message/NoConnectText", message_key="/Message/TurnOnWifiText"),
              ]}
    canvas["children"].append(panels)
    managers = next(o for o in scene["objects"] if o["name"] == "Managers")
    if not any(c["type"] == "BackButtonController" for c in managers["components"]):
        managers["components"].append({"type": "BackButtonController"})
    MAIN.write_text(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
