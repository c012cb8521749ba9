"""Pieces of the currencies' interface: a counter of coins, gems or hints, the two firework groups
and the layer the reward pieces fly on. Panels and scenes place them; references are paths from the
node the caller puts them under (`at`)."""
from ui_kit import label, rect

ICONS = {"Coin": "art/icon_coin.png", "Gem": "art/icon_gem.png", "Hint": "art/icon_hint.png"}
# Burst colours: gold, gem, heart pink, lamp, button blue (assets/art/PALETTE.md).
SPARKS = ["#FFC93C", "#3DD6C6", "#FF8FA8", "#FFE58A", "#6FCBF5"]


def counter(name, currency, at, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 110)):
    """A currency counter: the amount on a dark pill, the icon (which pops) over its left end."""
    path = f"{at}/{name}"
    return {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, size, pos),
        {"type": "Image", "sprite": "art/coin_counter_frame.png", "imageType": "Sliced", "raycastTarget": False},
        {"type": "CoinPanel", "currency": currency, "dataText": f"{path}/Amount", "coinTransform": f"{path}/Icon"}],
        "children": [
            {"name": "Icon", "layer": "UI", "components": [
                rect((0, 0.5), (0, 0.5), (size[1] + 10, size[1] + 10), (size[1] * 0.45, 4)),
                {"type": "Image", "sprite": ICONS[currency], "raycastTarget": False}]},
            label("Amount", "0", (0.5, 0.5), (size[0] - size[1] - 20, size[1] - 20), (size[1] * 0.45, 2), 56,
                  "#FFFFFF")]}


def _burst(name, at, pos, size, colors, radius):
    return {"name": name, "layer": "UI", "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), size, pos),
        {"type": "FireworkBurst", "sparkTemplate": f"{at}/Spark", "colors": colors, "radius": radius}]}


def fireworks(at):
    """Two groups over the whole canvas: Win (the level's close-up at the top) and Prize (the win
    panel, a wheel prize, the mode panels). Returns the node and each group's burst paths."""
    here = f"{at}/Fireworks"
    spark = {"name": "Spark", "layer": "UI", "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (56, 56)),
        {"type": "Image", "sprite": "art/coin_spark.png", "raycastTarget": False}]}
    win = [_burst("WinLeft", here, (-250, 560), (420, 380), SPARKS[0:3], 230),
           _burst("WinRight", here, (250, 640), (420, 380), SPARKS[2:5], 230)]
    prize = [_burst("PrizeLeft", here, (-280, 760), (360, 300), [SPARKS[1], SPARKS[0], SPARKS[4]], 260),
             _burst("PrizeRight", here, (280, 700), (360, 300), [SPARKS[3], SPARKS[2], SPARKS[1]], 260)]
    node = {"name": "Fireworks", "layer": "UI", "components": [rect((0, 0), (1, 1))],
            "children": [spark, *win, *prize]}
    return node, [f"{here}/{b['name']}" for b in win], [f"{here}/{b['name']}" for b in prize]


def rewards(at, targets):
    """The layer reward pieces fly on, over everything, with its pool holder and piece template."""
    here = f"{at}/Rewards"
    piece = {"name": "Piece", "layer": "UI", "active": False, "components": [
        rect((0, 0), (0, 0), (96, 96)),
        {"type": "Image", "sprite": ICONS["Coin"], "raycastTarget": False}]}
    return {"name": "Rewards", "layer": "UI", "components": [
        rect((0, 0), (1, 1)),
        {"type": "RewardEffect", "holderCoin": f"{here}/Holder", "coinTemplate": f"{here}/Template/Piece",
         "targets": targets, "sprites": list(ICONS.values())}],
        "children": [
            {"name": "Template", "layer": "UI", "active": False, "components": [rect((0, 0), (1, 1))],
             "children": [piece]},
            {"name": "Holder", "layer": "UI", "components": [rect((0, 0), (1, 1))]}]}


def coin_bar(at, home, screens):
    """The main coin counter at the top of the screen, over the home screen and the listed panels
    (their paths). Returns the node and its counter's path (a coin counter and the bursts' target)."""
    here = f"{at}/CoinBar"
    bar = {"name": "Bar", "layer": "UI", "active": False, "components": [rect((0, 0), (1, 1))],
           "children": [counter("Coin", "Coin", f"{here}/Bar", anchor=(0.5, 1), pos=(0, -70), size=(300, 100))]}
    return {"name": "CoinBar", "layer": "UI", "components": [
        rect((0, 0), (1, 1)),
        {"type": "CoinBar", "bar": f"{here}/Bar", "home": home, "screens": screens}],
        "children": [bar]}, f"{here}/Bar/Coin"
