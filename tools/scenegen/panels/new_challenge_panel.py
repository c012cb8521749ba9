"""A side mode has just opened: its picture and name, the player's main level and hints, and the
choice to play it now or carry on with the main levels."""
from result_kit import icon_button, picture
from ui_kit import button, label, panel

CLS = "NewChallengePanel"
FRAME = f"{CLS}/Frame"


def call(method):
    return {"target": CLS, "call": f"{CLS}.{method}"}


def build():
    previews = [f"art/home_challenge_{m}.png" for m in (1, 2, 3)]
    document = panel(CLS, "New challenge unlocked!", "", [], {
        "totalHintText": f"{FRAME}/Hints/Amount", "modeText": f"{FRAME}/ModeName", "lvText": f"{FRAME}/Level",
        "previewImg": f"{FRAME}/Back/Preview", "backgroundPreview": f"{FRAME}/Back",
        "previewSprites": previews, "backgroundSprite": ["art/home_backdrop.png"] * 3},
        frame_size=(900, 1240), title_key="/Common/NewChallengeUnlocked", title_size=40)
    frame = document["objects"][0]["children"][0]
    frame["children"] = [c for c in frame["children"] if c["name"] != "Message"] + [
        # Below the ribbon, which reaches 240 under the frame's top.
        picture("Back", "home_backdrop", (480, 340), (0, 175), children=[
            picture("Preview", "home_challenge_1", (410, 300), (0, 0))]),
        label("ModeName", "", (0.5, 0.5), (760, 90), (0, -45), 60),
        label("Level", "Level 1", (0.5, 0.5), (420, 70), (-120, -130), 44),
        {**picture("Hints", "coin_counter_frame", (220, 90), (190, -130)), "children": [
            picture("Icon", "icon_hint", (90, 90), (-80, 2)),
            label("Amount", "0", (0.5, 0.5), (120, 70), (30, 2), 46, "#FFFFFF")]},
        button("PlayNow", "button_green", "Play now", "/Common/PlayNowText", [call("PlayNow")], (0, 330),
               size=(600, 160)),
        button("Continue", "button_blue", "Main levels", "/Common/PlayNormalModeText", [call("ContinueNormalMode")],
               (0, 170), size=(600, 140)),
        icon_button("Home", "button_red", "icon_home", call("OnClickHome"), (-360, 40), (150, 130)),
        icon_button("Shop", "button_yellow", "icon_shop", call("OnClickShop"), (360, 40), (150, 130)),
    ]
    return document
