"""The lose panel: the alarm, the level's number, retry (a heart), a heart for an ad, skipping the
level for an ad (the wide button and the gift), home and the shop."""
from result_kit import icon_button, picture, root
from ui_kit import button, label, rect

CLS = "ResultPanelFail"
FRAME = f"{CLS}/Frame"


def call(method):
    return {"target": CLS, "call": f"{CLS}.{method}"}


def build():
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (920, 1320), (0, 20)),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
        "children": [
            label("Title", "Caught!", (0.5, 1), (760, 110), (0, -66), 64, "#FFFFFF", key="/Result/CaughtText"),
            picture("Alarm", "result_lose_alarm", (300, 300), (0, 330)),
            label("Level", "Level 001", (0.5, 0.5), (760, 120), (0, 50), 84, "#7B4B94"),
            label("ChallengeLevel", "Level 1", (0.5, 0.5), (380, 80), (-190, -40), 44),
            label("Mode", "", (0.5, 0.5), (380, 80), (190, -40), 44),
            icon_button("Gift", "button_yellow", "icon_gift", call("FreeGift"), (-340, -150), (150, 130),
                        anchor=(0.5, 1)),
            button("NormalMode", "button_blue", "Main levels", "/Common/Mode0", [call("PlayNormalMode")],
                   (0, 560), (560, 130)),
            icon_button("MoreHeart", "button_yellow", "icon_ad", call("WatchAd"), (-210, 380), (400, 150),
                        "+1 heart", "/Result/MoreHeartText"),
            icon_button("Skip", "button_blue", "icon_skip", call("Skip"), (210, 380), (400, 150),
                        "Skip level", "/Common/SkipLevelText", font_size=40),
            icon_button("Retry", "button_green", "icon_retry", call("Retry"), (0, 200), (520, 160),
                        "Try again", "/Common/TryAgain", font_size=48),
            icon_button("Home", "button_red", "icon_home", call("ToHome"), (-250, 40), (180, 140)),
            icon_button("Shop", "button_yellow", "icon_shop", call("ToShop"), (250, 40), (180, 140)),
        ]}
    fields = {
        "levelText": f"{FRAME}/Level",
        "challengeLevelText": f"{FRAME}/ChallengeLevel",
        "modeLevelText": f"{FRAME}/Mode",
        "levelText2": f"{FRAME}/Title",
        "normalModeBtn": f"{FRAME}/NormalMode",
    }
    return root(CLS, fields, frame)
