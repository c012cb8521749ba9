"""The list of the 14 languages, two columns of seven: each row its flag, its name, and its name in
its own script and font, so a player finds theirs whatever language is on; the chosen row is
marked."""
from result_kit import picture
from settings_kit import CODES, FLAGS, root
from ui_kit import close_button, label, rect

CLS = "LanguagePanel"
FRAME = f"{CLS}/Frame"
HOLDER = f"{FRAME}/Holder"
GREY = "#878787"  # the rows' text colour, which the panel's code sets too
# Each language's name as its speakers write it, and the font that holds its script.
OWN_NAMES = {
    "en": ("English", "NotoSans-Regular"), "fr": ("Français", "NotoSans-Regular"),
    "vi": ("Tiếng Việt", "NotoSans-Regular"), "es": ("Español", "NotoSans-Regular"),
    "gm": ("Deutsch", "NotoSans-Regular"), "in": ("हिन्दी", "NotoSansDevanagari-Regular"),
    "ita": ("Italiano", "NotoSans-Regular"), "jp": ("日本語", "NotoSansCJKjp-Regular"),
    "kr": ("한국어", "NotoSansCJKkr-Regular"), "ru": ("Русский", "NotoSans-Regular"),
    "tr": ("Türkçe", "NotoSans-Regular"), "ar": ("العربية", "NotoSansArabic-Regular"),
    "pt": ("Português", "NotoSans-Regular"), "id": ("Bahasa Indonesia", "NotoSans-Regular"),
}


def row(i, code):
    column, line = i // 7, i % 7
    own, font = OWN_NAMES[code]
    name = label("Name", code, (0.5, 0.5), (270, 60), (60, 24), 38, GREY)
    native = label("Own", own, (0.5, 0.5), (270, 54), (60, -26), 30, GREY, font=font)
    return {"name": code, "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), (400, 146), (-205 + 410 * column, -75 - 156 * line)),
        {"type": "Image", "color": "#F1DCBA"},
        {"type": "Button", "onClick": [{"target": CLS, "call": f"{CLS}.Select", "args": [code]}]}], "children": [
        # Under the words: a gold band around the chosen row.
        {"name": "Selected", "layer": "UI", "active": False, "components": [
            rect((0, 0), (1, 1), (12, 12)), {"type": "Image", "color": "#FFC93C", "raycastTarget": False}],
         "children": [{"name": "Inner", "layer": "UI", "components": [
             rect((0, 0), (1, 1), (-12, -12)), {"type": "Image", "color": "#FFF4E0", "raycastTarget": False}]}]},
        name,  # the first text: the panel writes the row's label into it
        native,
        picture("Flag", f"flag_{code}", (109, 80), (-130, 0)),
    ]}


def build():
    fields = {"holder": HOLDER, "images": [f"{HOLDER}/{c}/Selected" for c in CODES]}
    frame = {"name": "Frame", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (940, 1680), (0, 0)),
        {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}], "children": [
        label("Title", "Language", (0.5, 1), (700, 110), (0, -186), 64, "#FFFFFF", key="/Language/LangugeText"),
        close_button(CLS, "Close"),
        {"name": "Holder", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (820, 1100), (0, -970))],
         "children": [row(i, c) for i, c in enumerate(CODES)]},
    ]}
    return root(CLS, fields, frame)
