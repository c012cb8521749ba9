"""The skin shop: the coin counter and the free-coin offer along the top, the preview of the skin
under the cursor (filmed by the preview stage's camera, which the main scene places), and the grid
of skins, each with its frame, picture, name and action button."""
from coin_kit import counter
from result_kit import picture
from ui_kit import close_button, label, on_screen, rect

CLS = "ShopPanel"
FRAME = f"{CLS}/Frame"
GRID = f"{FRAME}/Grid"
COLUMNS = [-345, -115, 115, 345]
ROWS = [624, 250]
SKINS = 8


def skin_button(i):
    here = f"{GRID}/Skin{i}"
    x, y = COLUMNS[i % 4], ROWS[i // 4]
    buy = {"name": "Buy", "layer": "UI", "components": [
        rect((0.5, 0), (0.5, 0), (216, 124), (0, 62)),
        {"type": "Image", "sprite": "art/button_green.png", "imageType": "Sliced"},
        {"type": "Button", "onClick": [{"target": here, "call": "ShopButton.OnClickBuyBtn"}]}],
        "children": [
            picture("Coin", "icon_coin", (50, 50), (-66, 8), active=False),
            label("Price", "", (0.5, 0.5), (196, 104), (0, 8), 26, "#FFFFFF")]}
    fields = {"type": "ShopButton", "id": i, "nameText": f"{here}/Frame/Name", "priceText": f"{here}/Buy/Price",
              "panelImg": f"{here}/Frame", "iconImg": f"{here}/Frame/Icon", "priceCoin": f"{here}/Buy/Coin",
              "lockSprite": "art/select_tile_locked.png", "unlockSprite": "art/select_tile_done.png",
              "currentSprite": "art/select_tile_current.png", "buttonSprite": f"{here}/Buy",
              "normalBtnSprite": "art/button_green.png", "selectedBtnSprite": "art/button_yellow.png"}
    return {"name": f"Skin{i}", "layer": "UI", "components": [rect((0.5, 0), (0.5, 0), (220, 364), (x, y)), fields],
            "children": [
                {"name": "Frame", "layer": "UI", "components": [
                    rect((0.5, 1), (0.5, 1), (220, 240), (0, -120)),
                    {"type": "Image", "sprite": "art/select_tile_locked.png"},
                    {"type": "Button", "onClick": [{"target": here, "call": "ShopButton.OnSelected"}]}],
                 "children": [
                     picture("Icon", "thief_head", (150, 150), (0, 22)),
                     label("Name", "", (0.5, 0), (204, 56), (0, 34), 30, "#FFFFFF")]},
                buy]}


def build():
    free = {"name": "FreeCoin", "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), (320, 120), (250, -320)),
        {"type": "Image", "sprite": "art/button_yellow.png", "imageType": "Sliced"},
        {"type": "Button", "pressedSprite": "art/button_yellow_pressed.png",
         "onClick": [{"target": CLS, "call": f"{CLS}.OnClickFreeCoin"}]}],
        "children": [
            picture("AdBadge", "icon_ad", (72, 72), (-112, 10)),
            label("Amount", "+100", (0.5, 0.5), (150, 80), (16, 10), 48, "#FFFFFF"),
            picture("Coin", "icon_coin", (64, 64), (114, 10))]}
    preview = {"name": "Preview", "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), (440, 440), (0, -620)),
        {"type": "RawImage"}]}
    fields = {"type": CLS, "buttons": [f"{GRID}/Skin{i}" for i in range(SKINS)], "startCoinFly": f"{FRAME}/FreeCoin",
              "freeCoinText": f"{FRAME}/FreeCoin/Amount"}
    root = {"name": CLS, "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)),
        {"type": "Image", "color": [0.08, 0.05, 0.12, 0.62]},
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "anim/Panel.controller.json", "updateMode": "UnscaledTime"},
        fields],
        "children": [{"name": "Frame", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (1000, 1700), (0, 0)), on_screen(),
            {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
            "children": [
                label("Title", "Skins", (0.5, 1), (840, 110), (0, -66), 64, "#FFFFFF", key="/Shop/Skins"),
                counter("Coin", "Coin", FRAME, anchor=(0.5, 1), pos=(-250, -320), size=(300, 110)),
                free, preview,
                {"name": "Grid", "layer": "UI", "components": [rect((0, 0), (1, 1))],
                 "children": [skin_button(i) for i in range(SKINS)]},
                close_button(CLS, "Close", size=130)]}]}
    return {"objects": [root]}
