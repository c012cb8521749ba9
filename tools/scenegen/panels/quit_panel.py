"""Asks before leaving the game (the back key on the home screen)."""
from ui_kit import panel


def build():
    return panel("QuitPanel", "Quit?", "Leave the game? Your progress is saved.",
                 [("Quit", "button_red", "Quit", "/Quit/Quit", "Quit", (-178, 150)),
                  ("Stay", "button_green", "Stay", "/Quit/Stay", "Close", (178, 150))],
                 {"messageText": "QuitPanel/Frame/Message"},
                 title_key="/Quit/Title", message_key="/Quit/Message")
