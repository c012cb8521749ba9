"""The daily gifts: seven day tiles (four over three), the claim button, which turns into the
countdown to midnight once today's gift is spent, the doubling offer for an ad, and the doors home
and to the shop. The manager that drives it sits with the other managers: the scene binds the claim
and doubling buttons to it (daily_kit.py)."""
from result_kit import icon_button, picture
from ui_kit import button, close_button, label, panel, rect

CLS = "UIDailyGiftPanel"
FRAME = f"{CLS}/Frame"
DAYS = f"{FRAME}/Days"
TILE = (200, 224)
# Caption colours of a tile's amount: still to come or today; claimed (paler on the green).
NORMAL_TEXT = "#FFFFFF"
CLAIMED_TEXT = "#E4F7D2"


def tile_position(k):
    """Four tiles on the first row, three centred under them."""
    row, col = (0, k) if k < 4 else (1, k - 4)
    per_row = 4 if row == 0 else 3
    return ((col - (per_row - 1) / 2) * (TILE[0] + 24), -row * (TILE[1] + 24))


def day_tile(k):
    name = f"Day{k + 1}"
    here = f"{DAYS}/{name}"
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), TILE, tile_position(k), pivot=(0.5, 1)),
        {"type": "UIDailyBtnGroup", "dayText": f"{here}/Day", "rewardText": f"{here}/Amount",
         "dayImg": f"{here}/Face", "rewardImg": f"{here}/Gift", "tickComplete": f"{here}/Tick",
         "anim": f"{here}/Glow", "todaySprite": "art/daily_tile_today.png", "doneSprite": "art/daily_tile_done.png",
         "tomorrowSprite": "art/daily_tile_tomorrow.png", "normalColorText": NORMAL_TEXT,
         "claimedColorText": CLAIMED_TEXT}],
        "children": [
            picture("Glow", "daily_glow", (TILE[0] + 60, TILE[1] + 60), (0, 0), active=False),
            {"name": "Face", "layer": "UI", "components": [
                rect((0, 0), (1, 1)), {"type": "Image", "sprite": "art/daily_tile_tomorrow.png",
                                       "raycastTarget": False}]},
            label("Day", f"Day {k + 1}", (0.5, 1), (TILE[0] - 20, 56), (0, -44), 34, "#FFFFFF"),
            picture("Gift", "icon_hint", (96, 96), (0, 4)),
            label("Amount", "x1", (0.5, 0), (TILE[0] - 20, 60), (0, 50), 42, NORMAL_TEXT),
            picture("Tick", "daily_tick", (76, 76), (-14, -14), anchor=(1, 1), active=False)]}


def build():
    fields = {"countdownText": f"{FRAME}/Claim/Countdown", "claimText": f"{FRAME}/Claim/Label",
              "notiText": f"{FRAME}/Tomorrow", "claimBtn": f"{FRAME}/Claim"}
    doc = panel(CLS, "Daily reward", "Come back every day for bigger rewards!", [], fields, frame_size=(980, 1500),
                title_key="/Daily/DailyReward", message_key="/Daily/Quote")
    frame = doc["objects"][0]["children"][0]
    quote = next(c for c in frame["children"] if c["name"] == "Message")
    quote["components"][0].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -400],
                                   "sizeDelta": [840, 104]})
    quote["components"][1]["fontSize"] = 36
    days = {"name": "Days", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (960, 480), (0, -470),
                                                                pivot=(0.5, 1))],
            "children": [day_tile(k) for k in range(7)]}
    tomorrow = label("Tomorrow", "Your next gift comes tomorrow", (0.5, 0), (820, 70), (0, 450), 38,
                     key="/Daily/NextGiftTomorrow")
    tomorrow["active"] = False
    claim = button("Claim", "button_green", "Claim", "/Common/ClaimText",
                   [], (0, 300), size=(480, 160))
    countdown = label("Countdown", "00:00:00", (0.5, 0.5), (420, 100), (0, 12), 56, "#FFFFFF")
    countdown["active"] = False
    claim["children"].append(countdown)
    x2 = button("X2", "button_yellow", "x2 Reward", "/Daily/X2Reward",
                [], (0, 130), size=(480, 150))
    x2["active"] = False
    x2["children"][0]["components"][0].update({"anchoredPosition": [40, 12], "sizeDelta": [340, 100]})
    x2["children"].append(picture("AdIcon", "icon_ad", (80, 80), (-170, 14)))
    shop = icon_button("Shop", "button_yellow", "icon_shop", {"target": CLS, "call": f"{CLS}.ToShop"}, (80, -80),
                       (130, 130), anchor=(0, 1))
    frame["children"] += [days, tomorrow, claim, x2, shop, close_button(CLS, "ToHome", size=130)]
    return doc
