"""The main scene: cameras, the managers, sound, the level area, the canvas with the close-up
overlay and the panels (placed from their prefabs, in the order the panel manager meets them), and
the test advertisement over them all."""
from coin_kit import fireworks, rewards
from ui_kit import instance, rect

# The HUD first, under everything; then the result panels: a message box or the heart panel opened from them
# draws over them. The no-internet notice comes last: it answers an ad asked for from any panel, the hint
# offer or the heart panel included, and must not open hidden under it.
PANELS = ["GameUI", "ResultPanel", "ResultPanelFail", "SelectLevelPanel", "LevelChallengePanel", "MessagePanel",
          "QuitPanel", "HintPanel", "OverHintPanel", "CoinShopPanel", "HeartPanel",
          "NewChallengePanel", "FinishChallengePanel", "FinishEndlessPanel", "UINoInternetPanel"]
SHOP_COUNTERS = "Canvas/Panels/CoinShopPanel/Frame/Counters"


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


def build():
    effects, win_bursts, prize_bursts = fireworks("Canvas")
    return {"name": "Main", "objects": [
        {"name": "CameraRig", "components": [{"type": "CameraShake", "cams": ["CameraRig/Main Camera"]}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
             {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#2A2145"}]}]},
        {"name": "Managers", "components": [
            {"type": "Controller", "pleaseWaitPanel": "Canvas/PleaseWait", "stamplayer": 512},
            {"type": "MenuController", "home": "Canvas/Home"},
            {"type": "GameController", "levelManager": "Levels"},
            {"type": "BackButtonController"},
            {"type": "CoinManager", "coinPanels": [f"{SHOP_COUNTERS}/Coin"], "gemPanels": [f"{SHOP_COUNTERS}/Gem"],
             "hintPanels": [f"{SHOP_COUNTERS}/Hint"]},
            {"type": "EffectManager", "fireworks": win_bursts, "fireworks2": prize_bursts},
            {"type": "HeartManager", "UseHeartCounter": "On"}]},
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
            instance("Home"),
            ui("PleaseWait", [{"type": "Image", "color": [0, 0, 0, 0.6]}], active=False),
            ui("Panels", [rect((0, 0), (1, 1)), {"type": "PanelManager"}], [instance(p) for p in PANELS]),
            effects,
            rewards("Canvas", [f"{SHOP_COUNTERS}/Coin/Icon"] * 2),
            # The banner's area at the foot of the screen; the network draws the banner's own background.
            ui("AdPanel", [rect((0, 0), (1, 0), (0, 150), (0, 0), pivot=(0.5, 0)), {"type": "AdPanel"}]),
            # Last: an advertisement lies over every panel and effect.
            instance("TestAdCard")]),
        {"name": "CloseUps", "children": [close_up_camera("WinCam"), close_up_camera("LoseCam")]},
    ]}
