"""A side mode's levels, twenty to a page with arrows when there are more; while the mode has no
level open, a notice and a button to the main levels instead."""
from ui_kit import button, close_button, label, panel, rect

COLUMNS, ROWS = 4, 5
TILE = (184, 172)
GAP = (30, 16)
UNLOCK = "LevelChallengePanel/Frame/Unlock"


def image(name, sprite, size, pos, anchor=(0.5, 0.5), active=True):
    return {"name": name, "layer": "UI", "active": active, "components": [
        rect(anchor, anchor, size, pos), {"type": "Image", "sprite": f"art/{sprite}.png"}]}


def level_button(i):
    col, row = i % COLUMNS, i // COLUMNS
    x = (col - (COLUMNS - 1) / 2) * (TILE[0] + GAP[0])
    y = ((ROWS - 1) / 2 - row) * (TILE[1] + GAP[1])
    name = f"Level{i + 1:02d}"
    path = f"{UNLOCK}/Grid/{name}"
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), TILE, (x, y)),
        {"type": "Image", "sprite": "art/select_tile_locked.png"},
        {"type": "Button", "onClick": [{"target": path, "call": "LevelButton.Select"}]},
        {"type": "LevelButton", "level": i, "levelText": f"{path}/Label", "panelImg": path,
         "lockedSprite": "art/select_tile_locked.png", "unlockedSprite": "art/select_tile_done.png",
         "currentSprite": "art/select_tile_current.png", "lockStage": f"{path}/Lock",
         "completeStage": f"{path}/Complete", "questionStage": f"{path}/Question"}],
        "children": [
            label("Label", "Quiz 1", (0.5, 1), (172, 56), (0, -46), 34, "#FFFFFF"),
            image("Lock", "icon_lock", (84, 84), (0, 66), (0.5, 0)),
            image("Complete", "icon_star", (84, 84), (0, 66), (0.5, 0), active=False),
            image("Question", "icon_play", (84, 84), (0, 66), (0.5, 0), active=False),
        ]}


def arrow(name, sprite, x, method):
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0), (0.5, 0), (120, 160), (x, 230)),
        {"type": "Image", "sprite": f"art/{sprite}.png"},
        {"type": "Button", "onClick": [{"target": "LevelChallengePanel", "call": f"LevelChallengePanel.{method}"}]}]}


def build():
    document = panel("LevelChallengePanel", "", "", [],
                     {"buttons": [f"{UNLOCK}/Grid/Level{i + 1:02d}" for i in range(COLUMNS * ROWS)],
                      "modeNameText": "LevelChallengePanel/Frame/Title",
                      "normalLevelText": "LevelChallengePanel/Frame/Lock/Level",
                      "pageText": f"{UNLOCK}/Page",
                      "unlockObj": UNLOCK, "lockObj": "LevelChallengePanel/Frame/Lock",
                      "nextBtn": f"{UNLOCK}/NextArrow", "prevBtn": f"{UNLOCK}/PrevArrow",
                      "modePreviewImg": "LevelChallengePanel/Frame/Lock/Preview", "levelPerPage": 20},
                     frame_size=(1000, 1720))
    frame = document["objects"][0]["children"][0]
    frame["components"][0]["anchoredPosition"] = [0, 0]
    # The tall frame's ribbon sits lower than the kit's default title line: centre the title on it.
    next(c for c in frame["children"] if c["name"] == "Title")["components"][0]["anchoredPosition"] = [0, -190]
    frame["children"] = [c for c in frame["children"] if c["name"] != "Message"]
    frame["children"] += [
        close_button("LevelChallengePanel", "OnClickQuitBtn"),
        {"name": "Unlock", "layer": "UI", "components": [rect((0, 0), (1, 1))], "children": [
            {"name": "Grid", "layer": "UI", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (COLUMNS * TILE[0] + 3 * GAP[0], ROWS * TILE[1] + 4 * GAP[1]),
                     (0, -50))],
             "children": [level_button(i) for i in range(COLUMNS * ROWS)]},
            label("Page", "Page 1", (0.5, 0), (500, 90), (0, 230), 54),
            arrow("PrevArrow", "select_arrow_prev", -330, "Previous"),
            arrow("NextArrow", "select_arrow_next", 330, "Next"),
        ]},
        {"name": "Lock", "layer": "UI", "active": False, "components": [rect((0, 0), (1, 1))], "children": [
            # Cleared by the panel; transparent so an empty preview draws nothing.
            {"name": "Preview", "layer": "UI", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (400, 400), (0, 300)), {"type": "Image", "color": [1, 1, 1, 0]}]},
            image("Padlock", "icon_lock", (260, 260), (0, 300)),
            label("Message", "Keep playing the main levels to unlock more!", (0.5, 0.5), (760, 260), (0, 0), 52,
                  key="/FinishMode/KeepPlayingText"),
            label("Level", "Level 1", (0.5, 0.5), (600, 100), (0, -190), 60, "#7B4B94"),
            button("PlayNormal", "button_green", "Main levels", "/Common/PlayNormalModeText", [
                {"target": "LevelChallengePanel", "call": "LevelChallengePanel.PlayNormalLevel"}], (0, 130),
                size=(560, 170)),
        ]},
    ]
    return document
