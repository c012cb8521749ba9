"""The lose panel: the alarm, the level's number, retry (a heart), a heart for an ad, skipping the
level for an ad (the wide button and the gift), home and the shop."""
from result_kit import icon_button, picture, root
from ui_kit import button, label, rect

CLS = "ResultPanelFail"
FRAME = f"{CLS}/Frame"
FRAME_H = 1400


def call(method):
    return {"target": CLS, "call": f"{CLS}.{method}"}


def up(y):
    """A height from the frame's centre, for the buttons, which are placed from its bottom."""
    return y + FRAME_H / 2


def build():
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (920, FRAME_H), (0, 20)),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
        "children": [
            label("Title", "Caught!", (0.5, 1), (760, 110), (0, -66), 64, "#FFFFFF", key="/Result/CaughtText"),
            label("Reason", "", (0.5, 0.5), (820, 80), (0, -100), 44, "#B3322B"),
            picture("Alarm", "result_lose_alarm", (280, 280), (0, 280)),
            icon_button("Gift", "button_yellow", "icon_gift", call("FreeGift"), (-320, 300), (150, 130),
                        anchor=(0.5, 0.5)),
            label("Level", "Level 001", (0.5, 0.5), (760, 120), (0, 80), 84, "#7B4B94"),
            label("ChallengeLevel", "Level 1", (0.5, 0.5), (360, 80), (-190, -20), 44),
            label("Mode", "", (0.5, 0.5), (380, 80), (190, -20), 44),
            button("NormalMode", "button_blue", "Main levels", "/Common/Mode0", [call("PlayNormalMode")],
                   (0, up(-150)), (560, 130)),
            icon_button("MoreHeart", "button_yellow", "icon_ad", call("WatchAd"), (-210, up(-300)), (400, 150),
                        "+1 heart", "/Result/MoreHeartText"),
            icon_button("Skip", "button_blue", "icon_skip", call("Skip"), (210, up(-300)), (400, 150),
                        "Skip level", "/Common/SkipLevelText", font_size=28),
            icon_button("Retry", "button_green", "icon_retry", call("Retry"), (0, up(-470)), (520, 160),
                        "Try again", "/Common/TryAgain", font_size=48),
            icon_button("Home", "button_red", "icon_home", call("ToHome"), (-250, up(-630)), (180, 140)),
            icon_button("Shop", "button_yellow", "icon_shop", call("ToShop"), (250, up(-630)), (180, 140)),
        ]}
    fields = {
        "levelText": f"{FRAME}/Level",
        "challengeLevelText": f"{FRAME}/ChallengeLevel",
        "modeLevelText": f"{FRAME}/Mode",
        "levelText2": f"{FRAME}/Title",
        "reasonText": f"{FRAME}/Reason",
        "normalModeBtn": f"{FRAME}/NormalMode",
    }
    return root(CLS, fields, frame)
