"""A notice with one OK button; the panel's code sets the title and the message."""
from ui_kit import panel


def build():
    return panel("MessagePanel", "Notice", "", [("Ok", "button_green", "OK", "/Common/OkText", "Close", (0, 150))],
                 {"messageText": "MessagePanel/Frame/Message", "titleText": "MessagePanel/Frame/Title"})
