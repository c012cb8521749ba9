"""The win panel: title, the three stars over a glow, the IQ badge, the level's sentence, a free
hint for an ad, and the ways on."""
from result_kit import icon_button, picture, root
from ui_kit import button, label, rect

CLS = "ResultPanel"
FRAME = f"{CLS}/Frame"
FRAME_W, FRAME_H = 920, 1400
STAR_Y = 290
STARS = [(-230, STAR_Y - 20, 190), (0, STAR_Y + 10, 240), (230, STAR_Y - 20, 190)]


def up(y):
    """A height from the frame's centre, for the buttons, which are placed from its bottom."""
    return y + FRAME_H / 2


def call(method):
    return {"target": CLS, "call": f"{CLS}.{method}"}


def star(i, x, y, s):
    # The empty slot always shows; the earned star inside it pops in.
    return picture(f"Slot{i}", "icon_star_empty", (s, s), (x, y), children=[
        picture("Star", "icon_star", (s, s), (0, 0), active=False)])


def build():
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (FRAME_W, FRAME_H), (0, 20)),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
        "children": [
            # Flattened and a little low, so the glow spreads behind all three stars and stops short of the
            # title ribbon; the badge hides its lower half.
            picture("Rays", "result_rays", (640, 300), (0, STAR_Y - 40)),
            label("Title", "You win!", (0.5, 1), (760, 110), (0, -66), 64, "#FFFFFF", key="/Result/YouWinText"),
            *[star(i, x, y, s) for i, (x, y, s) in enumerate(STARS)],
            picture("IQBadge", "result_iq_badge", (480, 144), (0, 110), children=[
                label("IQ", "IQ: 0", (0.5, 0.5), (340, 100), (30, 8), 60, "#FFFFFF")]),
            label("WinText", "You win!", (0.5, 0.5), (640, 150), (0, -35), 42),
            icon_button("BonusHint", "button_yellow", "icon_ad", call("WatchAds"), (0, -170), (420, 130),
                        "+1 hint", "/Result/HintPlus", anchor=(0.5, 0.5), font_size=40),
            # Never both: the main levels are offered after a challenge level, a new challenge after a
            # main level that opens one.
            button("NormalMode", "button_blue", "Main levels", "/Common/Mode0", [call("PlayNormalMode")],
                   (0, up(-315)), (560, 130)),
            icon_button("ChallengeMode", "button_yellow", "icon_play", call("PlayChallengeMode"), (0, up(-315)),
                        (720, 130), "New levels unlocked!", "/Result/NewLevelsAreUnlockedText", font_size=34),
            icon_button("Replay", "button_blue", "icon_retry", call("Retry"), (-230, up(-470)), (340, 160),
                        "Replay", "/Result/ReplayText", font_size=34),
            icon_button("Next", "button_green", "icon_next", call("Next"), (190, up(-470)), (420, 160),
                        "Next", "/Common/NextText", font_size=52),
            icon_button("Home", "button_red", "icon_home", call("ToHome"), (-250, up(-630)), (180, 140)),
            icon_button("Shop", "button_yellow", "icon_shop", call("ToShop"), (250, up(-630)), (180, 140)),
        ]}
    stars = [f"{FRAME}/Slot{i}/Star" for i in range(len(STARS))]
    fields = {
        "iqText": f"{FRAME}/IQBadge/IQ",
        "winText": f"{FRAME}/WinText",
        "replayBtn": f"{FRAME}/Replay",
        "nextBigBtn": f"{FRAME}/Next",
        "normalModeBtn": f"{FRAME}/NormalMode",
        "normalModeText": f"{FRAME}/NormalMode/Label",
        "challengeModeBtn": f"{FRAME}/ChallengeMode",
        "bonusHintBtn": f"{FRAME}/BonusHint",
        "listStarUI": stars,
        "starSFXs": ["sounds/star_1.wav", "sounds/star_2.wav", "sounds/star_3.wav"],
        "whooshSFX": "sounds/whoosh_1.wav",
        "whooshSFX2": "sounds/whoosh_2.wav",
        "whooshSFX3": "sounds/whoosh_3.wav",
    }
    return root(CLS, fields, frame, anim_field=True)
