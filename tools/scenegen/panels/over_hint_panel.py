"""The offer when no hints are left: this level's hint for a video, or close."""
from ui_kit import panel, rect

FRAME = (880, 920)


def image(name, sprite, anchor, size, pos):
    return {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, size, pos),
        {"type": "Image", "sprite": f"art/{sprite}.png", "raycastTarget": False}]}


def build():
    doc = panel("OverHintPanel", "Need some help?", "Out of hints! Watch a video to see this level's hint.",
                [("Watch", "button_yellow", "Watch ads", "/Common/WatchAds", "WatchAds", (0, 150))],
                frame_size=FRAME, title_key="/Hint/NeedSomeHelp", message_key="/Hint/WatchForHint")
    frame = doc["objects"][0]["children"][0]
    message = next(c for c in frame["children"] if c["name"] == "Message")
    message["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (640, 300), (0, -40))
    message["components"][1]["fontSize"] = 44
    watch = next(c for c in frame["children"] if c["name"] == "Watch")
    # A wider button: the caption runs long in some languages, and the badge sits at its start.
    watch["components"][0] = rect((0.5, 0), (0.5, 0), (520, 160), (0, 150))
    caption = watch["children"][0]
    caption["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (380, 110), (50, 12))
    caption["components"][1]["fontSize"] = 38
    watch["children"].append(image("Badge", "hint_ad_badge", (0, 0.5), (96, 96), (70, 12)))
    frame["children"].append(image("Bulb", "hint_bulb", (0.5, 1), (150, 150), (0, -230)))
    frame["children"].append({"name": "Close", "layer": "UI", "components": [
        rect((1, 1), (1, 1), (112, 120), (-40, -40)),
        {"type": "Image", "sprite": "art/button_close.png"},
        {"type": "Button", "pressedSprite": "art/button_close_pressed.png",
         "onClick": [{"target": "OverHintPanel", "call": "OverHintPanel.Close"}]}]})
    return doc
