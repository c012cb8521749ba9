"""The test advertisement the simulated ad network shows: a full-screen card marked as a test, and
the test banner's strip. Both start hidden; TestAdCard shows them while the network has them on
screen. The scene places it over everything on the canvas."""
from ui_kit import close_button, label, rect

INK = "#2A2145"
WARNING = [1.0, 0.78, 0.2, 1]


def runtime_label(name, pos, size, font_size, color):
    """A label whose key the card sets as the ad runs."""
    doc = label(name, "", (0.5, 0.5), size, pos, font_size, color)
    doc["components"].append({"type": "LocalizationText", "setAtRuntime": True})
    return doc


def badge():
    return {"name": "Badge", "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), (700, 110), (0, -140)),
        {"type": "Image", "color": WARNING}],
        "children": [label("Label", "TEST AD", (0.5, 0.5), (660, 96), (0, 0), 56, INK, key="/Ads/TestBadge")]}


def close():
    """The round close button, in from the frame's corner so it stays on a narrow screen."""
    doc = close_button("TestAdCard", "Close", size=140)
    doc["components"][0]["anchoredPosition"] = [-80, -80]
    return doc


def card():
    frame_size = (1040, 1240)
    return {"name": "Card", "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.04, 0.03, 0.07, 0.97]}],  # hides the game and takes every tap
        "children": [{"name": "Frame", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), frame_size),
            {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
            "children": [
                badge(),
                runtime_label("Format", (0, 250), (740, 100), 52, INK),
                label("Message", "This is a test advertisement. Nothing real is shown or paid for.", (0.5, 0.5),
                      (740, 300), (0, 20), 46, key="/Ads/TestLine"),
                runtime_label("Countdown", (0, -260), (740, 130), 64, "#D0454C"),
                close(),
            ]}]}


def strip():
    return {"name": "Banner", "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 0), (0, 150), (0, 0), pivot=(0.5, 0)),
        # A real banner takes its own taps; this one leaves them to the game under it.
        {"type": "Image", "color": [0.1, 0.09, 0.13, 1], "raycastTarget": False}],
        "children": [label("Label", "Test banner", (0.5, 0.5), (900, 110), (0, 0), 48, "#FFC833",
                           key="/Ads/TestBanner")]}


def build():
    return {"objects": [{"name": "TestAdCard", "layer": "UI", "components": [
        rect((0, 0), (1, 1)),
        {"type": "TestAdCard", "card": "TestAdCard/Card", "banner": "TestAdCard/Banner",
         "formatText": "TestAdCard/Card/Frame/Format", "countdownText": "TestAdCard/Card/Frame/Countdown"}],
        "children": [strip(), card()]}]}
