"""The main levels page by page: three pages of twelve buttons side by side in a holder that slides,
arrows either side, a swipe area under the pages, and a play button for the furthest level."""
from ui_kit import button, close_button, label, panel, rect

PAGE_WIDTH = 1080  # a page apart: the side pages wait just off screen
COLUMNS, ROWS = 3, 4
TILE = (210, 225)
GAP = (40, 16)
ROOT = "SelectLevelPanel/Frame/Swipe/Pages"


def image(name, sprite, size, pos, anchor=(0.5, 0.5), active=True):
    return {"name": name, "layer": "UI", "active": active, "components": [
        rect(anchor, anchor, size, pos), {"type": "Image", "sprite": f"art/{sprite}.png"}]}


def level_button(page, i):
    col, row = i % COLUMNS, i // COLUMNS
    x = (col - (COLUMNS - 1) / 2) * (TILE[0] + GAP[0])
    y = ((ROWS - 1) / 2 - row) * (TILE[1] + GAP[1])
    name = f"Level{i + 1:02d}"
    path = f"{ROOT}/{page}/{name}"
    stars = [image(f"Star{s}", "icon_star", (58, 58), ((s - 1) * 52, 42 + (10 if s == 1 else 0)), (0.5, 0))
             for s in range(3)]
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), TILE, (x, y)),
        {"type": "Button", "onClick": [{"target": path, "call": "LevelBtn.OnClick"}]},
        {"type": "LevelBtn", "levelDoneTmp": f"{path}/Done/Number", "levelCurrentTmp": f"{path}/Current/Number",
         "currentObj": f"{path}/Current", "doneObj": f"{path}/Done", "lockObj": f"{path}/Lock", "btn": path}],
        "children": [
            {"name": "Done", "layer": "UI", "components": [
                rect((0, 0), (1, 1)), {"type": "Image", "sprite": "art/select_tile_done.png"}], "children": [
                label("Number", "1", (0.5, 0.5), (180, 100), (0, 26), 76, "#FFFFFF"), *stars]},
            {"name": "Current", "layer": "UI", "active": False, "components": [
                rect((0, 0), (1, 1)), {"type": "Image", "sprite": "art/select_tile_current.png"}], "children": [
                label("Number", "1", (0.5, 0.5), (180, 120), (0, 14), 92, "#5A3A52"),
                image("Play", "icon_play", (56, 56), (0, 38), (0.5, 0))]},
            {"name": "Lock", "layer": "UI", "active": False, "components": [
                rect((0, 0), (1, 1)), {"type": "Image", "sprite": "art/select_tile_locked.png"}], "children": [
                image("Padlock", "icon_lock", (112, 112), (0, 6))]},
        ]}


def page(index):
    name = f"Page{index}"
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (COLUMNS * TILE[0] + 2 * GAP[0], ROWS * TILE[1] + 3 * GAP[1]),
             ((index - 1) * PAGE_WIDTH, 0)),
        {"type": "PageController", "listBtns": [f"{ROOT}/{name}/Level{i + 1:02d}" for i in range(COLUMNS * ROWS)]}],
        "children": [level_button(name, i) for i in range(COLUMNS * ROWS)]}


def arrow(name, sprite, x, method):
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (120, 160), (x, -120)),
        {"type": "Image", "sprite": f"art/{sprite}.png"},
        {"type": "Button", "onClick": [{"target": "SelectLevelPanel", "call": f"SelectLevelPanel.{method}"}]}]}


def build():
    document = panel("SelectLevelPanel", "Select level", "", [],
                     {"sController": "SelectLevelPanel/Frame/Swipe", "pageHolder": ROOT,
                      "listPages": [f"{ROOT}/Page{i}" for i in range(3)],
                      "chapterTmp": "SelectLevelPanel/Frame/Chapter",
                      "levelPlayTmp": "SelectLevelPanel/Frame/Play/Label",
                      "nextArrow": "SelectLevelPanel/Frame/NextArrow",
                      "prevArrow": "SelectLevelPanel/Frame/PrevArrow",
                      "pageWidth": PAGE_WIDTH},
                     frame_size=(1000, 1720), title_key="/Pause/SelectLevel")
    frame = document["objects"][0]["children"][0]
    frame["components"][0]["anchoredPosition"] = [0, 0]
    # The tall frame's ribbon sits lower than the kit's default title line: centre the title on it.
    next(c for c in frame["children"] if c["name"] == "Title")["components"][0]["anchoredPosition"] = [0, -190]
    frame["children"] = [c for c in frame["children"] if c["name"] != "Message"]
    frame["children"] += [
        close_button("SelectLevelPanel", "Close"),
        label("Chapter", "Page 1", (0.5, 1), (600, 90), (0, -470), 54),
        # No image: the swipe area takes no taps of its own, it only watches touch 0.
        {"name": "Swipe", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (1000, 980), (0, -120)), {"type": "SwiftController"}], "children": [
            {"name": "Pages", "layer": "UI", "components": [rect((0, 0), (1, 1))],
             "children": [page(i) for i in range(3)]}]},
        arrow("PrevArrow", "select_arrow_prev", -435, "OnClickPrevious"),
        arrow("NextArrow", "select_arrow_next", 435, "OnClickNext"),
        button("Play", "button_green", "Level 1", None, [
            {"target": "SelectLevelPanel", "call": "SelectLevelPanel.OnClickPlayBtn"}], (0, 70), size=(520, 170)),
    ]
    return document
