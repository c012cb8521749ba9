"""The home screen: the thief's rooftop hideout at night, the play button with the next level, the
doors to level selection, the shop, the settings, the daily gifts and the wheel, the countdown to
midnight under the gift, and the three side modes along the roof, all clear of the banner's strip at the
foot of the screen. The painting covers the screen at its own shape; the thief is a part of it."""
from result_kit import icon_button, picture
from ui_kit import label, rect

CLS = "Home"
# Unlocked main levels each side mode needs: one past its first threshold, when its levels open.
MODES = [(1, 16, -340), (2, 26, 0), (3, 36, 340)]


def call(method, target=CLS, cls=CLS):
    return {"target": target, "call": f"{cls}.{method}"}


# The full-screen pictures are painted at 1080 x 1920.
PAINTED = (1080, 1920)


def cover():
    """Keeps a full-screen picture at its painted shape, cropped rather than squashed."""
    return {"type": "CoverFitter", "widthOverHeight": PAINTED[0] / PAINTED[1]}


def on_backdrop(centre, size):
    """A box at a place of the painting, in its pixels, that scales with it."""
    half = (size[0] / 2, size[1] / 2)
    return rect(((centre[0] - half[0]) / PAINTED[0], (centre[1] - half[1]) / PAINTED[1]),
                ((centre[0] + half[0]) / PAINTED[0], (centre[1] + half[1]) / PAINTED[1]))


def mode_button(mode, opens_at, x):
    here = f"{CLS}/Modes/Mode{mode}"
    return {"name": f"Mode{mode}", "layer": "UI", "components": [
        rect((0.5, 0), (0.5, 0), (280, 260), (x, 285)),
        {"type": "Image", "sprite": "art/home_mode_locked.png"},
        {"type": "Button", "onClick": [call("OnSelected", here, "ModeButton")]},
        {"type": "ModeButton", "mode": mode, "levelToUnlockMode": opens_at, "notiObj": f"{here}/Notice",
         "currentSprite": here, "lockSprite": "art/home_mode_locked.png", "unlockSprite": "art/home_mode_open.png",
         "captionText": f"{here}/Caption", "lockIcon": f"{here}/Lock"}],
        "children": [
            picture("Lock", "icon_lock", (120, 120), (0, 30)),
            label("Caption", f"From level {opens_at}", (0.5, 0), (270, 96), (0, 62), 24, "#FFFFFF"),
            {"name": "Notice", "layer": "UI", "active": False, "components": [
                rect((1, 1), (1, 1), (64, 64), (-34, -30)),
                {"type": "Image", "sprite": "art/home_notice.png", "raycastTarget": False}],
                "children": [label("Mark", "!", (0.5, 0.5), (40, 56), (0, 2), 40, "#FFFFFF")]}]}


def build():
    fields = {
        "levelText": f"{CLS}/Play/Label",
        "updateText": f"{CLS}/News",
        "homeCountdownText": f"{CLS}/Gift/Countdown",
        "fakeLoading": f"{CLS}/FakeLoading",
        "notiSpin": f"{CLS}/Spin/Notice",
        "anim": CLS,
        "modeButtons": f"{CLS}/Modes",
    }
    top = (0.5, 1)
    gift = icon_button("Gift", "button_yellow", "icon_gift", call("OnClickDailyRewardBtn"), (-390, -330), (190, 170),
                       anchor=top)
    gift["children"] += [
        label("Countdown", "00:00:00", (0.5, 0), (260, 70), (0, -50), 40, "#FFF1C9"),
        # A gift waits: the sparkling box in place of the plain one, and the notice dot.
        picture("Ready", "icon_gift_ready", (120, 120), (0, 12), active=False),
        {"name": "Notice", "layer": "UI", "active": False, "components": [
            rect((1, 1), (1, 1), (64, 64), (-10, -6)),
            {"type": "Image", "sprite": "art/home_notice.png", "raycastTarget": False}],
            "children": [label("Mark", "!", (0.5, 0.5), (40, 56), (0, 2), 40, "#FFFFFF")]}]
    spin = icon_button("Spin", "button_blue", "icon_wheel", call("OnClickSpin"), (390, -330), (190, 170), anchor=top)
    # The notice follows the wheel's own rule whenever the home screen comes back.
    spin["components"].append({"type": "SpinNoticeCheck", "noticeObj": f"{CLS}/Spin/Notice"})
    spin["children"] += [
        label("Caption", "Spin", (0.5, 0), (260, 70), (0, -50), 40, "#FFF1C9", key="/Home/Spin"),
        {"name": "Notice", "layer": "UI", "active": False, "components": [
            rect((1, 1), (1, 1), (64, 64), (-10, -6)),
            {"type": "Image", "sprite": "art/home_notice.png", "raycastTarget": False}],
            "children": [label("Mark", "!", (0.5, 0.5), (40, 56), (0, 2), 40, "#FFFFFF")]}]
    play = icon_button("Play", "button_green", "icon_play", call("PlayNow"), (0, 675), (640, 210), "Level 1",
                       font_size=48)  # "Random level" fits on one line in every language
    levels = icon_button("Levels", "button_blue", "home_icon_levels", call("OnClickSelectLevel"), (0, 490),
                         (440, 140), "Levels", "/Home/Levels", font_size=48)
    root = {"name": CLS, "layer": "UI", "components": [
        rect((0, 0), (1, 1)),
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "anim/Home.controller.json", "updateMode": "UnscaledTime"},
        {"type": CLS, **fields}],
        "children": [
            {"name": "Backdrop", "layer": "UI", "components": [
                # Tall phones crop the right of the town, never the thief's tower on the left.
                rect((0, 0), (1, 1), pivot=(0, 0.5)), cover(),
                {"type": "Image", "sprite": "art/home_backdrop.png"}],
                "children": [
                    # The thief keeps watch on the water tower, in the skin worn; the scene films him
                    # into this picture (its camera and stage are the scene's). He is a part of the
                    # painting, so he grows and moves with it on every screen shape.
                    {"name": "Thief", "layer": "UI", "components": [
                        on_backdrop((170, 1098), (400, 400)),
                        {"type": "RawImage", "raycastTarget": False},
                        {"type": "HomeThief", "cover": f"{CLS}/FakeLoading"}]}]},
            label("News", "", (0.5, 1), (900, 80), (0, -560), 44, "#FFF1C9"),
            icon_button("Shop", "button_yellow", "icon_shop", call("OnClickShopCoin"), (-410, -120), (170, 150),
                        anchor=top),
            icon_button("Settings", "button_blue", "icon_settings", call("OnClickSetting"), (410, -120), (170, 150),
                        anchor=top),
            icon_button("Skins", "button_yellow", "thief_head", call("OnClickShopSkin"), (410, -600), (170, 150),
                        anchor=top),  # over the sky, clear of the thief on every shape
            gift, spin, play, levels,
            {"name": "Modes", "layer": "UI", "components": [
                rect((0, 0), (1, 1)),
                {"type": "ModeButtonManager", "holder": f"{CLS}/Modes"}],
                "children": [mode_button(*m) for m in MODES]},
            # Covers the screen from the main scene's first frame until the first SetUp.
            {"name": "FakeLoading", "layer": "UI", "components": [
                rect((0, 0), (1, 1)), cover(), {"type": "Image", "sprite": "art/loading_bg.png"}]},
        ]}
    return {"objects": [root]}
