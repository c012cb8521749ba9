"""The lucky wheel: eight segments under a pointer, the countdown to the next free spin, and the
buttons (free spin, spin for an ad, double the prize for an ad, no thanks) of which the panel's code
shows the ones that apply.

Lane i sits on the wheel turned i * 45 degrees clockwise, so that a wheel turned to i * 45 degrees
brings it under the pointer at the top (the segment rule)."""
from result_kit import icon_button, picture, root
from ui_kit import close_button, label, on_screen, rect

CLS = "SpinPanel"
FRAME = f"{CLS}/Frame"
WHEEL = f"{FRAME}/Wheel"
INK = "#2B1D2E"


def lane(i):
    here = f"{WHEEL}/Lane{i}"
    return {"name": f"Lane{i}", "layer": "UI", "rotation": -45 * i, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0)),
        {"type": "SpinLane", "rewardText": f"{here}/Panel/Amount", "rewardIcon": f"{here}/Panel/Icon",
         "panelImg": f"{here}/Panel", "panelSprite": "art/spin_lane.png",
         "selectPanelSprite": "art/spin_lane_lit.png"}],
        "children": [{"name": "Panel", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (307, 400), (0, 0), pivot=(0.5, 0)),
            {"type": "Image", "sprite": "art/spin_lane.png", "raycastTarget": False}],
            "children": [
                picture("Icon", "icon_coin", (100, 100), (0, 350), anchor=(0.5, 0)),
                label("Amount", "+100", (0.5, 0), (200, 116), (0, 238), 28, INK)]}]}


def ad_button(name, caption, key, method, pos):
    b = icon_button(name, "button_yellow", "icon_ad", {"target": CLS, "call": f"{CLS}.{method}"}, pos, (640, 150),
                    caption, key, active=False, font_size=42)
    return b


def build():
    fields = {
        "lanes": [f"{WHEEL}/Lane{i}" for i in range(8)],
        "freeSpinBtn": f"{FRAME}/FreeSpin", "adSpinBtn": f"{FRAME}/AdSpin", "x2RewardBtn": f"{FRAME}/Double",
        "noThankBtn": f"{FRAME}/NoThanks", "wheelTransform": WHEEL, "holder": f"{FRAME}/Holder",
        "arrow": f"{FRAME}/Holder/Pointer", "timeText": f"{FRAME}/Countdown",
        "rollSFX": "sounds/wheel_tick.wav", "startSFX": "sounds/wheel_start.wav", "startSFX2": "sounds/whoosh_2.wav",
        "musicSFX": "sounds/spin.wav", "winSFX2": "sounds/end_spin.wav", "winSFX": "sounds/wheel_win.wav",
        "coinSprite": "art/icon_coin.png", "prizeFile": "config/wheel.json",
    }
    wheel = {"name": "Wheel", "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), (920, 920), (0, -800)),
        {"type": "Image", "sprite": "art/spin_wheel.png", "raycastTarget": False}],
        "children": [lane(i) for i in range(8)]}
    holder = {"name": "Holder", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (920, 920), (0, -800))],
              "children": [picture("Pointer", "spin_pointer", (150, 190), (0, 430))]}
    free = icon_button("FreeSpin", "button_green", "icon_wheel", {"target": CLS, "call": f"{CLS}.Spin"}, (0, 240),
                       (640, 150), "Free spin", "/Spin/FreeSpin", active=False, font_size=42)
    no = icon_button("NoThanks", "button_red", "icon_next", {"target": CLS, "call": f"{CLS}.ChooseNo"}, (0, 110),
                     (640, 130), "No, thanks", "/Common/NoThank", active=False, font_size=42)
    frame = {"name": "Frame", "layer": "UI", "components": [
        # Room above it for the coin bar that shows over the wheel.
        rect((0.5, 0.5), (0.5, 0.5), (1000, 1760), (0, -40)), on_screen(),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
        "children": [
            label("Title", "Lucky wheel", (0.5, 1), (760, 110), (0, -66), 60, "#FFFFFF", key="/Spin/FortuneWheel"),
            wheel, holder,
            label("Countdown", "", (0.5, 0), (720, 150), (0, 405), 40, "#5A3A52"),
            free,
            ad_button("AdSpin", "Spin now", "/Common/SpinNow", "AdSpin", (0, 240)),
            ad_button("Double", "x2 Reward", "/Common/DoubleReward", "X2Reward", (0, 270)),
            no,
            close_button(CLS, "Close", size=130)]}
    doc = root(CLS, fields, frame)
    animator = next(c for c in doc["objects"][0]["components"] if c["type"] == "Animator")
    animator["controller"] = "anim/Panel.controller.json"
    return doc
