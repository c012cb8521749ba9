"""Tells the player to turn the connection on (an offer that needs the network)."""
from ui_kit import panel


def build():
    return panel("UINoInternetPanel", "No connection", "Check your internet connection and try again.",
                 [("Ok", "button_blue", "OK", "/Common/OkText", "Close", (0, 150))],
                 title_key="/Message/NoConnectText", message_key="/Message/TurnOnWifiText")
