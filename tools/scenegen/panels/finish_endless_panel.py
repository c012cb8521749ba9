"""No further level to play yet; OK goes home."""
from ui_kit import panel


def build():
    return panel("FinishEndlessPanel", "Coming soon", "",
                 [("Ok", "button_green", "OK", "/Common/OkText", "Close", (0, 150))],
                 {"messageText": "FinishEndlessPanel/Frame/Message"}, title_key="/Common/ComingSoonText")
