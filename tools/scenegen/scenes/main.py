"""The main scene: cameras, the managers, sound, the level area, the canvas with the close-up
overlay and the panels (placed from their prefabs, in the order the panel manager meets them), and
the test advertisement over them all."""
from coin_kit import coin_bar, fireworks, rewards
import daily_kit
from ui_kit import instance, rect

# The HUD first, under everything; then the result panels: a message box or the heart panel opened from them
# draws over them. The no-internet notice comes last (after the daily gift panel too): it answers an ad
# asked for from any panel, the hint offer or the heart panel included, and must not open hidden under it.
PANELS = ["GameUI", "ResultPanel", "ResultPanelFail", "SelectLevelPanel", "LevelChallengePanel", "ShopPanel", "PausePanel", "SettingPanel",
          "LanguagePanel", "MessagePanel",
          "QuitPanel", "HintPanel", "OverHintPanel", "CoinShopPanel", "HeartPanel",
          "NewChallengePanel", "FinishChallengePanel", "FinishEndlessPanel", "SpinPanel", "RatePanel"]
# The reminder texts as scheduled before the vocabulary fills them in the player's language.
REMINDERS = ["The loot is waiting for you. Come back and grab it!", "Your thief misses you. Ready for a new heist?",
             "A tricky new puzzle is waiting. Can you crack it?", "Your daily reward is ready. Come and claim it!"]
SHOP_COUNTERS = "Canvas/Panels/CoinShopPanel/Frame/Counters"
SKIN_COUNTER = "Canvas/Panels/ShopPanel/Frame/Coin"
# Where the skin shop's preview thief and the home screen's thief stand, far from every level.
SKIN_STAGE = "SkinStage"
HOME_STAGE = "HomeStage"


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}


def ui(name, components, children=None, **keys):
    o = {"name": name, "layer": "UI", **keys, "components": components}
    if children:
        o["children"] = children
    return o


def close_up_camera(name):
    return {"name": name, "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 2, "targetWidth": 512, "targetHeight": 512,
         "backgroundColor": "#2A2145"}]}


def end_scene():
    """The close-up of a won or lost level over the top of the screen."""
    frame = "Canvas/EndScene/Holder/Frame"
    badge = {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [240, 240]}
    return ui("EndScene", [
        {"type": "RectTransform", "anchorMin": [0, 0.45], "anchorMax": [1, 1]},
        {"type": "EndCam", "EndScene": "Canvas/EndScene", "Canvas": "Canvas", "RawIMG": f"{frame}/RawIMG",
         "cam": "CloseUps/WinCam", "cam2": "CloseUps/LoseCam", "winScene": f"{frame}/Win",
         "LoseScene": f"{frame}/Lose"}], [
        ui("Holder", [stretch()], [
            ui("Frame", [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                          "sizeDelta": [620, 620]}], [
                ui("RawIMG", [stretch(), {"type": "RawImage", "camera": "CloseUps/WinCam"}], active=False),
                ui("Win", [badge, {"type": "Image"}], active=False),
                ui("Lose", [dict(badge), {"type": "Image"}], active=False)])])])


def skin_stage(name=SKIN_STAGE, x=-200, backdrop="#5A3A78"):
    """The skin shop's preview: a thief filmed by a close-up camera into the shop's picture. The
    home screen's thief is filmed the same way, on a see-through backdrop."""
    thief = {"name": "Thief", "scale": [0.62, 0.62, 1], "components": [
        {"type": "SkeletonAnimation", "skeletonData": "skeletons/thief.json", "animationName": "idle", "loop": True},
        {"type": "SkeletonRenderer", "sortingOrder": 10},
        {"type": "AnimHome", "anim": f"{name}/Thief"}]}
    shade = {"name": "Shade", "position": [0.05, 0.02, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "art/shadow.png", "pixelsPerUnit": 160, "sortingOrder": 0,
         "color": [1, 1, 1, 0.6]}]}
    camera = {"name": "Camera", "position": [0, 1.25, -10], "components": [
        {"type": "Camera", "orthographicSize": 1.55, "targetWidth": 512, "targetHeight": 512,
         "backgroundColor": backdrop}]}
    return {"name": name, "active": False, "position": [x, 0, 0], "children": [shade, thief, camera]}


def panel(name):
    if name != "ShopPanel":
        return instance(name)
    return instance(name, overrides={
        "": {"components": {"ShopPanel": {"heroAni": f"{SKIN_STAGE}/Thief", "previewStage": SKIN_STAGE}}},
        "Frame/Preview": {"components": {"RawImage": {"camera": f"{SKIN_STAGE}/Camera"}}}})


def build():
    effects, win_bursts, prize_bursts = fireworks("Canvas")
    bar, main_counter = coin_bar("Canvas", "Canvas/Home", ["Canvas/Panels/SpinPanel", f"Canvas/Panels/{daily_kit.PANEL}"])
    return {"name": "Main", "objects": [
        {"name": "CameraRig", "components": [{"type": "CameraShake", "cams": ["CameraRig/Main Camera"]}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
             {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#2A2145"}]}]},
        {"name": "Managers", "components": [
            {"type": "Controller", "pleaseWaitPanel": "Canvas/PleaseWait", "stamplayer": 512},
            {"type": "MenuController", "home": "Canvas/Home"},
            {"type": "GameController", "levelManager": "Levels"},
            {"type": "BackButtonController"},
            {"type": "CoinManager", "coinPanels": [main_counter, SKIN_COUNTER, f"{SHOP_COUNTERS}/Coin"], "gemPanels": [f"{SHOP_COUNTERS}/Gem"],
             "hintPanels": [f"{SHOP_COUNTERS}/Hint"]},
            {"type": "EffectManager", "fireworks": win_bursts, "fireworks2": prize_bursts},
            {"type": "HeartManager", "UseHeartCounter": "On"},
            daily_kit.manager("Managers", "Canvas/Panels", "Canvas/Home"),
            {"type": "GameReviewController"},
            {"type": "LocalNotificationManager", "notiTexts": REMINDERS}]},
        {"name": "SoundManager", "components": [
            {"type": "SoundPrefab", "manifest": "config/sounds.json"},
            {"type": "SoundManager", "soundPrefab": "SoundManager"}], "children": [
            {"name": "Sfx", "components": [{"type": "AudioSource"}]},
            {"name": "Music", "components": [{"type": "AudioSource", "loop": True, "music": True, "volume": 0.5}]},
            {"name": "Loop", "components": [{"type": "AudioSource", "loop": True}]}]},
        {"name": "Levels", "components": [{"type": "LevelManager"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        ui("Canvas", [stretch(), {"type": "Canvas"}], [
            end_scene(),
            instance("Home", overrides={"Backdrop/Thief": {"components": {
                "RawImage": {"camera": f"{HOME_STAGE}/Camera"}, "HomeThief": {"stage": HOME_STAGE}}}}),
            ui("PleaseWait", [{"type": "Image", "color": [0, 0, 0, 0.6]}], active=False),
            ui("Panels", [rect((0, 0), (1, 1)), {"type": "PanelManager"}], [panel(p) for p in PANELS] + [daily_kit.panel("Managers"), panel("UINoInternetPanel")]),
            # Over the menu panels it belongs to, under the bursts that fly into it.
            bar,
            effects,
            rewards("Canvas", [f"{main_counter}/Icon", f"{SKIN_COUNTER}/Icon"]),
            # The banner's area at the foot of the screen; the network draws the banner's own background.
            ui("AdPanel", [rect((0, 0), (1, 0), (0, 150), (0, 0), pivot=(0.5, 0)), {"type": "AdPanel"}]),
            # Last: an advertisement lies over every panel and effect.
            instance("TestAdCard")]),
        {"name": "CloseUps", "children": [close_up_camera("WinCam"), close_up_camera("LoseCam")]},
        skin_stage(),
        skin_stage(HOME_STAGE, -400, "#00000000"),
    ]}
