"""The heart counter: a heart with the count on it, the countdown to the next one on a backdrop
beside it, and a plus inviting more while the stock is not full. A tap runs its onClick."""
from ui_kit import label, rect


def build():
    return {"objects": [{"name": "HeartIcon", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (330, 120)),
        {"type": "Image", "color": [0, 0, 0, 0]},  # takes the tap over the whole widget
        {"type": "Button", "onClick": [{"target": "HeartIcon", "call": "HeartIcon.OnClick"}]},
        {"type": "HeartIcon", "amountText": "HeartIcon/Heart/Amount", "timeText": "HeartIcon/TimePanel/Time",
         "timePanel": "HeartIcon/TimePanel", "moreIcon": "HeartIcon/More"}],
        "children": [
            {"name": "TimePanel", "layer": "UI", "components": [
                rect((0, 0.5), (0, 0.5), (220, 84), (170, 0)),
                {"type": "Image", "sprite": "art/progress_frame.png", "imageType": "Sliced"}],
             "children": [label("Time", "Lives", (0.5, 0.5), (180, 70), (8, 0), 44, "#FFFFFF")]},
            {"name": "Heart", "layer": "UI", "components": [
                rect((0, 0.5), (0, 0.5), (120, 120), (60, 0)),
                {"type": "Image", "sprite": "art/icon_heart.png"}],
             "children": [label("Amount", "5", (0.5, 0.5), (100, 80), (0, 4), 52, "#FFFFFF")]},
            {"name": "More", "layer": "UI", "components": [
                rect((0, 0.5), (0, 0.5), (56, 56), (108, -36)),
                {"type": "Image", "sprite": "art/heart_plus.png"}]},
        ]}]}
