"""The game's own rating question: five stars, a pointing hand that shows where to tap, Rate, and
the close button for later. The confirm button stays grey until a star is chosen."""
from ui_kit import close_button, label, panel, rect

FRAME = (900, 900)
STAR = 130
GAP = 16
STAR_Y = -100


def star_x(i):
    return (i - 2) * (STAR + GAP)


def star(i):
    return {"name": f"Star{i}", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (STAR, STAR), (star_x(i), STAR_Y)),
        {"type": "Image", "sprite": "art/icon_star_empty.png"},
        {"type": "Button", "onClick": [{"target": "RatePanel", "call": "RatePanel.SetStar", "args": [i]}]}]}


def pointer(name, x, active=True):
    o = {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (132, 130), (x + 50, STAR_Y - 85)),
        {"type": "Image", "sprite": "art/tut_pointer.png", "raycastTarget": False}]}
    if not active:
        o["active"] = False
    return o


def build():
    doc = panel("RatePanel", "Enjoying the game?", "Do you like it?|Rate us 5 stars!",
                [("Rate", "button_grey", "Rate", "/Rate/RateText", "RateNow", (0, 110))],
                {"starImgs": [f"RatePanel/Frame/Stars/Star{i}" for i in range(5)],
                 "starActiveSprite": "art/icon_star.png", "starDeactiveSprite": "art/icon_star_empty.png",
                 "starDeactivesSprite2": "art/icon_star_empty.png",
                 "rateBtnImg": "RatePanel/Frame/Rate", "rateBtn": "RatePanel/Frame/Rate",
                 "canRateImg": "art/button_green.png", "notRateImg": "art/button_grey.png",
                 "hand": "RatePanel/Frame/Stars/Hand", "endHand": "RatePanel/Frame/Stars/EndHand"},
                frame_size=FRAME, title_key="/Rate/EnjoyGameText", message_key="/Rate/EnjoyText", title_size=56)
    frame = doc["objects"][0]["children"][0]
    for c in frame["children"]:
        if c["name"] == "Message":
            c["components"][0] = rect((0.5, 1), (0.5, 1), (FRAME[0] - 200, 230), (0, -315))
        if c["name"] == "Rate":
            # The grey look is the disabled one: no pressed picture.
            c["components"][2].pop("pressedSprite", None)
    stars = {"name": "Stars", "layer": "UI", "components": [rect((0.5, 0.5), (0.5, 0.5), (FRAME[0], 400), (0, 0))],
             "children": [*[star(i) for i in range(5)], pointer("Hand", star_x(0)),
                          pointer("EndHand", star_x(4), active=False)]}
    frame["children"].insert(2, stars)
    frame["children"].append(close_button("RatePanel", "Later"))
    return doc
