"""The daily gifts in a scene: the calendar's manager with the seven gifts, and the panel placed with
its claim and doubling buttons bound to that manager (a prefab reaches only its own objects)."""
from ui_kit import instance

PANEL = "UIDailyGiftPanel"
# Hints only: they are the one currency the calendar pays. The seventh day crowns the week.
GIFTS = [1, 1, 2, 2, 3, 3, 5]


def manager(managers, panels, home):
    """The manager's component for the object at `managers`; the panel sits under `panels`, the
    home screen at `home`."""
    frame = f"{panels}/{PANEL}/Frame"
    return {"type": "DailyRewardManager",
            "dailyGiftsList": [{"amount": n, "currency": "Hint", "icon": "art/icon_hint.png"} for n in GIFTS],
            "groupRewardList": [f"{frame}/Days/Day{k + 1}" for k in range(len(GIFTS))],
            "clampBtn": f"{frame}/Claim", "x2RewardBtn": f"{frame}/X2",
            "normalSprite": "art/button_green.png", "claimedSprite": "art/button_spent.png",
            "notiClaimReward": f"{home}/Gift/Notice", "noGift": f"{home}/Gift/Icon", "haveGift": f"{home}/Gift/Ready"}


def panel(managers):
    def bound(method):
        return {"components": {"Button": {"onClick": [{"target": managers, "call": f"DailyRewardManager.{method}"}]}}}
    return instance(PANEL, overrides={"Frame/Claim": bound("OnClickClaimBtn"), "Frame/X2": bound("OnClickX2RewardBtn")})
