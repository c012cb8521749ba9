"""Every open level of a side mode is won: its picture and name, and the way back to the main
levels, which open more of it."""
from result_kit import icon_button, picture
from ui_kit import button, label, panel

CLS = "FinishChallengePanel"
FRAME = f"{CLS}/Frame"


def call(method):
    return {"target": CLS, "call": f"{CLS}.{method}"}


def build():
    document = panel(CLS, "Challenge complete!", "Keep playing the main levels to unlock more!", [], {
        "modeText": f"{FRAME}/ModeName", "previewImg": f"{FRAME}/Preview",
        "previewSprites": [f"art/home_challenge_{m}.png" for m in (1, 2, 3)], "clip": "sounds/clap.wav"},
        frame_size=(900, 1180), title_key="/FinishMode/Title", message_key="/FinishMode/KeepPlayingText",
        title_size=48)
    frame = document["objects"][0]["children"][0]
    for c in frame["children"]:
        if c["name"] == "Message":
            c["components"][0].update({"anchoredPosition": [0, -130], "sizeDelta": [720, 200]})
            next(k for k in c["components"] if k["type"] == "Text")["fontSize"] = 46  # three lines in every language
    frame["children"] += [
        picture("Preview", "home_challenge_1", (480, 360), (0, 260)),
        label("ModeName", "", (0.5, 0.5), (760, 90), (0, 20), 60),
        button("PlayNormal", "button_green", "Main levels", "/Common/PlayNormalModeText", [call("PlayNormalLevel")],
               (0, 200), size=(600, 160)),
        icon_button("Home", "button_red", "icon_home", call("OnClickHome"), (-300, 40), (150, 130)),
        icon_button("Shop", "button_yellow", "icon_shop", call("OnClickShop"), (300, 40), (150, 130)),
    ]
    return document
