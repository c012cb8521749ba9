"""Out of lives: the countdown to the next heart and one heart for watching an ad; with a full stock
it says so instead."""
from ui_kit import button, close_button, instance, label, panel, rect


def build():
    document = panel("HeartPanel", "Lives", "",
                     [],
                     {"fullObj": "HeartPanel/Frame/Full", "normalObj": "HeartPanel/Frame/Normal",
                      "outOfHeartSFX": "sounds/heart_empty.wav"},
                     frame_size=(880, 900), title_key="/Heart/Title")
    frame = document["objects"][0]["children"][0]
    frame["children"] = [c for c in frame["children"] if c["name"] != "Message"]
    frame["children"] += [
        close_button("HeartPanel", "Close"),
        {"name": "Normal", "layer": "UI", "components": [rect((0, 0), (1, 1))], "children": [
            {"name": "Broken", "layer": "UI", "components": [
                rect((0.5, 1), (0.5, 1), (230, 230), (0, -250)), {"type": "Image", "sprite": "art/heart_broken.png"}]},
            label("Message", "You are out of lives. The next one comes in:", (0.5, 0.5), (620, 160), (0, 0), 40,
                  key="/Heart/OutOfLives"),
            {**instance("HeartIcon"), "name": "Hearts", "overrides": {"": {"components": {
                "RectTransform": {"anchoredPosition": [-10, -140]}}}}},
            button("Watch", "button_green", "+1 life", "/Heart/WatchAdForLife", [
                {"target": "HeartPanel", "call": "HeartPanel.GetHeart"}], (0, 120), size=(520, 160)),
            {"name": "AdIcon", "layer": "UI", "components": [
                rect((0.5, 0), (0.5, 0), (84, 84), (-175, 132)), {"type": "Image", "sprite": "art/icon_ad.png"}]},
        ]},
        {"name": "Full", "layer": "UI", "active": False, "components": [rect((0, 0), (1, 1))], "children": [
            {"name": "Heart", "layer": "UI", "components": [
                rect((0.5, 1), (0.5, 1), (200, 200), (0, -250)), {"type": "Image", "sprite": "art/icon_heart.png"}]},
            label("Message", "Your lives are full. Go and play!", (0.5, 0.5), (620, 180), (0, -40), 40,
                  key="/Heart/FullLives"),
            button("Ok", "button_green", "OK", "/Common/OkText", [
                {"target": "HeartPanel", "call": "HeartPanel.Close"}], (0, 120)),
        ]},
    ]
    return document
