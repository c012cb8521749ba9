"""Tells the player to turn the connection on (an offer that needs the network)."""
from ui_kit import panel


def build():
    doc = panel("UINoInternetPanel", "No connection", "Check your internet connection and try again.",
                [("Ok", "button_blue", "OK", "/Common/OkText", "Close", (0, 150))],
                title_key="/Message/NoConnectText", message_key="/Message/TurnOnWifiText")
    # The title is a whole sentence in most languages: two lines of it fit the ribbon.
    title = next(c for c in doc["objects"][0]["children"][0]["children"] if c["name"] == "Title")
    title["components"][1]["fontSize"] = 40
    return doc
