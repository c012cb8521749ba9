"""A level's hint over the frozen game: a text or a picture on a paper card, and OK.

The panel's code shows one of Message and Picture and hides the other; the picture takes its own
size, so the card is large enough for the biggest picture hint."""
from ui_kit import label, panel, rect

FRAME = (900, 1040)


def image(name, sprite, anchor, size, pos, image_type="Simple", active=True):
    o = {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, size, pos),
        {"type": "Image", "sprite": f"art/{sprite}.png", "imageType": image_type, "raycastTarget": False}]}
    if not active:
        o["active"] = False
    return o


def build():
    doc = panel("HintPanel", "Tips", "", [("Ok", "button_green", "OK", "/Common/OkText", "Close", (0, 150))],
                {"messageText": "HintPanel/Frame/Card/Message", "hintImg": "HintPanel/Frame/Card/Picture"},
                frame_size=FRAME, title_key="/Hint/Tips")
    frame = doc["objects"][0]["children"][0]
    # The shared message label sits on the card instead of the frame.
    frame["children"] = [c for c in frame["children"] if c["name"] != "Message"]
    message = label("Message", "", (0.5, 0.5), (560, 480), (0, 0), 54)
    message["components"][1]["font"] = "NotoSans-Bold"
    card = image("Card", "hint_note", (0.5, 0.5), (720, 580), (0, 30), "Sliced")
    card["children"] = [message, image("Picture", "hint_bulb", (0.5, 0.5), (200, 200), (0, 0), active=False)]
    frame["children"].insert(1, card)
    frame["children"].append(image("Bulb", "hint_bulb", (0, 1), (180, 180), (96, -40)))
    return doc
