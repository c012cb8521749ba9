"""The pause panel over a level: the three switches, and the ways on: back to the level, level
selection, home, a retry and the shop; the language's flag sits at the foot."""
from result_kit import icon_button, picture
from settings_kit import FLAGS, level_row, root, switch_row, wide_button
from ui_kit import label, rect

CLS = "PausePanel"
FRAME = f"{CLS}/Frame"


def icon(name, sprite, glyph, method, x):
    return icon_button(name, sprite, glyph, {"target": CLS, "call": f"{CLS}.{method}"}, (x, -1115), (180, 150),
                       anchor=(0.5, 1))


def build():
    switches, fields = switch_row(CLS, FRAME, -570)
    fields.update({"flagImg": f"{FRAME}/Flag", "flagSprites": FLAGS,
                   "levelRow": f"{FRAME}/LevelJump", "levelText": f"{FRAME}/LevelJump/Level"})
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (900, 1560), (0, 0)),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}], "children": [
        label("Title", "Paused", (0.5, 1), (560, 110), (0, -186), 64, "#FFFFFF", key="/Pause/PauseTitle"),
        switches,
        wide_button("Resume", "button_green", "icon_play", "Resume", "/Pause/Resume", CLS, "Resume", (0, -800),
                    size=(640, 150)),
        wide_button("SelectLevel", "button_blue", "icon_next", "Select level", "/Pause/SelectLevel", CLS,
                    "SelectLevel", (0, -960)),
        icon("Home", "button_blue", "icon_home", "BackHome", -220),
        icon("Retry", "button_red", "icon_retry", "Retry", 0),
        icon("Shop", "button_yellow", "icon_shop", "GoToShop", 220),
        picture("Flag", "flag_en", (109, 80), (0, -1270), anchor=(0.5, 1)),
        level_row(CLS, -1390),
    ]}
    return root(CLS, fields, frame)
