"""The settings, opened from the home screen: the three switches, the language (its flag and
code), low graphics, rating, feedback, home and shop, and the version line at the foot."""
from result_kit import icon_button, picture
from settings_kit import FLAGS, INK, level_row, root, switch_row, wide_button
from ui_kit import close_button, label, on_screen, rect

CLS = "SettingPanel"
FRAME = f"{CLS}/Frame"


def build():
    switches, fields = switch_row(CLS, FRAME, -570)
    language = wide_button("Language", "button_blue", "icon_settings", "Language", "/Settings/LanguageText", CLS,
                           "ToLanguage", (0, -800))
    # The flag and the code take the icon's place and the button's right end.
    language["children"] = [
        picture("Flag", "flag_en", (122, 90), (-240, 12)),
        label("Label", "Language", (0.5, 0.5), (330, 90), (-20, 12), 42, "#FFFFFF", key="/Settings/LanguageText"),
        label("Code", "EN", (0.5, 0.5), (120, 90), (240, 12), 42, "#FFFFFF"),
    ]
    fields.update({
        "version": f"{FRAME}/Version", "langText": f"{FRAME}/Language/Code", "flagImg": f"{FRAME}/Language/Flag",
        "flagSprites": FLAGS, "mailTo": "support@filch.example", "packageName": "com.filch.game",
        "levelRow": f"{FRAME}/LevelJump", "levelText": f"{FRAME}/LevelJump/Level",
    })
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (900, 1740), (0, 0)), on_screen(),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}], "children": [
        label("Title", "Settings", (0.5, 1), (740, 110), (0, -186), 64, "#FFFFFF", key="/Settings/SettingsText"),
        close_button(CLS, "ToHome"),
        switches,
        language,
        wide_button("LowSettings", "button_blue", "icon_settings", "Low graphics", "/Settings/LowSettingsText", CLS,
                    "LowSettingsToggle", (0, -940)),
        wide_button("RateUs", "button_green", "icon_star", "Rate us", "/Settings/RateUs", CLS, "RateNow",
                    (0, -1080)),
        wide_button("Feedback", "button_yellow", "icon_next", "Feedback", "/Settings/FeedBack", CLS, "Feedback",
                    (0, -1220)),
        icon_button("Home", "button_blue", "icon_home", {"target": CLS, "call": f"{CLS}.ToHome"}, (-120, -1370),
                    (200, 160), anchor=(0.5, 1)),
        icon_button("Shop", "button_yellow", "icon_shop", {"target": CLS, "call": f"{CLS}.ToShop"}, (120, -1370),
                    (200, 160), anchor=(0.5, 1)),
        level_row(CLS, -1490),
        label("Version", "Version", (0.5, 0), (600, 56), (0, 178), 30, INK),
    ]}
    return root(CLS, fields, frame)
