"""The coin shop: the three balances along the top and the free offer, one hint for an ad."""
from coin_kit import counter
from result_kit import icon_button
from ui_kit import close_button, panel, rect

CLS = "CoinShopPanel"
FRAME = f"{CLS}/Frame"


def build():
    doc = panel(CLS, "Store", "+1 hint", [("WatchAds", "button_green", "Free", "/Common/FreeText", "WatchAds",
                                            (0, 130))],
                frame_size=(900, 980), title_key="/Shop/Store", message_key="/Result/HintPlus")
    frame = doc["objects"][0]["children"][0]
    message = next(c for c in frame["children"] if c["name"] == "Message")
    message["components"][0].update({"anchoredPosition": [0, -110], "sizeDelta": [640, 100]})
    counters = {"name": "Counters", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (840, 120), (0, -280))],
                "children": [counter(n, n, f"{FRAME}/Counters", pos=(x, 0), size=(260, 100))
                             for n, x in (("Coin", -280), ("Gem", 0), ("Hint", 280))]}
    offer_icon = {"name": "OfferIcon", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (190, 190), (0, 30)),
        {"type": "Image", "sprite": "art/icon_hint.png", "raycastTarget": False}]}
    ad_badge = {"name": "AdBadge", "layer": "UI", "components": [
        rect((0, 0.5), (0, 0.5), (84, 84), (20, 40)),
        {"type": "Image", "sprite": "art/icon_ad.png", "raycastTarget": False}]}
    watch = next(c for c in frame["children"] if c["name"] == "WatchAds")
    watch["children"].append(ad_badge)
    close = close_button(CLS, "Close", size=130)
    skins = icon_button("Skins", "button_blue", "icon_shop", {"target": CLS, "call": f"{CLS}.OnClickSkins"},
                        (-290, 60), (190, 150), anchor=(0.5, 0))
    frame["children"][1:1] = [counters, offer_icon]
    frame["children"] += [skins, close]
    return doc


