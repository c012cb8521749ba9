"""The pause panel over a level: the three switches, the language's flag, and the ways on: back to
the level, retry, home, level selection and the shop."""
from result_kit import icon_button, picture
from settings_kit import FLAGS, level_row, root, switch_row, wide_button
from ui_kit import label, rect

CLS = "PausePanel"
FRAME = f"{CLS}/Frame"


def build():
    switches, fields = switch_row(CLS, FRAME, -170)
    fields.update({"flagImg": f"{FRAME}/Flag", "flagSprites": FLAGS,
                   "levelRow": f"{FRAME}/LevelJump", "levelText": f"{FRAME}/LevelJump/Level"})
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (900, 1340), (0, 0)),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}], "children": [
        label("Title", "Paused", (0.5, 1), (560, 110), (0, -66), 64, "#FFFFFF", key="/Pause/PauseTitle"),
        picture("Flag", "flag_en", (109, 80), (-350, -66), anchor=(0.5, 1)),
        switches,
        wide_button("Resume", "button_green", "icon_play", "Resume", "/Pause/Resume", CLS, "Resume", (0, -520),
                    size=(640, 160)),
        wide_button("SelectLevel", "button_blue", "icon_next", "Select level", "/Pause/SelectLevel", CLS,
                    "SelectLevel", (0, -710)),
        wide_button("Home", "button_blue", "icon_home", "Home", "/Pause/Home", CLS, "BackHome", (0, -880)),
        wide_button("Shop", "button_yellow", "icon_shop", "Shop", "/Pause/Shop", CLS, "GoToShop", (0, -1050)),
        icon_button("Retry", "button_red", "icon_retry", {"target": CLS, "call": f"{CLS}.Retry"}, (330, -66),
                    (130, 110), anchor=(0.5, 1)),
        level_row(CLS, -1220),
    ]}
    return root(CLS, fields, frame)
