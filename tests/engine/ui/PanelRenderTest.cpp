// Draws a panel the way the game's menus are made (a nine-slice panel, buttons in their three
// looks, a progress bar and labels in several scripts) with the software renderer, checks what
// matters in the pixels and writes the picture to <build>/ui/panel.png to look at.
#include "tests/engine/ui/SurfaceRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace uitest {
namespace {

// A rounded rectangle with a dark outline, smoothed over a pixel at its edges.
std::function<SDL_Color(int, int)> RoundedRect(int size, float radius, float outline, SDL_Color fill, SDL_Color line) {
  // Captures by value, since the returned function outlives this call's parameters.
  return [=](int x, int y) {
    const float half = size / 2.0f;
    // How far the pixel's centre lies beyond the straight part of the side, negative within it.
    // The added 0.5 moves from the pixel's corner to its centre and keeps the shape symmetrical.
    const float px = std::fabs(x + 0.5f - half) - (half - radius);
    const float py = std::fabs(y + 0.5f - half) - (half - radius);
    // Signed distance to the rounded edge, negative inside. For size 128 and radius 44 the
    // straight half is 64 - 44 = 20. Pixel (0, 0) has px = py = 43.5, so its distance is 61.5 - 44
    // = 17.5, well outside. Pixel (0, 64) has px = 43.5 and py = -19.5, giving -0.5, just inside
    // the left edge.
    const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - radius;
    // Falls from 1 to 0 as the distance goes from -0.5 to 0.5, which is the one pixel of
    // smoothing.
    const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
    // The same ramp moved inwards by the outline's width: 1 in the fill, 0 in the outline.
    const float inner = std::clamp(-(outside + outline) + 0.5f, 0.0f, 1.0f);
    // The weight stays between 0 and 1, so the result lies between the two channels and fits a
    // Uint8.
    auto mix = [&](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a * inner + b * (1 - inner))); };
    // Alpha comes from the coverage alone; the alpha of the two given colours is not used.
    return SDL_Color{mix(fill.r, line.r), mix(fill.g, line.g), mix(fill.b, line.b), static_cast<Uint8>(std::lround(255 * cover))};
  };
}

// Play and Held differ only in position and label, so a difference in their bodies comes from the
// press. The rows under Lines are 80 high and 90 apart, which keeps one script's glyphs out of the
// next row's count. Fill is 24 smaller than Bar each way, leaving 12 units of frame around it. The
// test looks objects up by path, so renaming or moving one here breaks it.
const char* kPanel = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0.16, 0.18, 0.3, 1]}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [940, 1500]},
      {"type": "Image", "sprite": "art/panel.png", "imageType": "Sliced"}],
     "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -50], "sizeDelta": [-80, 110]},
        {"type": "Text", "text": "Heist complete!", "fontSize": 80, "color": [0.25, 0.15, 0.1, 1]}]},
      {"name": "Lines", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -190], "sizeDelta": [-100, 560]}],
       "children": [
        {"name": "En", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 80]}, {"type": "Text", "text": "Steal the diamond!", "fontSize": 52, "alignment": "Left",
           "color": [0.25, 0.15, 0.1, 1]}]},
        {"name": "Ar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -90], "sizeDelta": [0, 80]}, {"type": "Text", "text": "اسرق الماسة! المستوى 12",
           "fontSize": 52, "alignment": "Right", "color": [0.25, 0.15, 0.1, 1]}]},
        {"name": "Ja", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -180], "sizeDelta": [0, 80]}, {"type": "Text", "text": "ダイヤを盗め！",
           "fontSize": 52, "color": [0.25, 0.15, 0.1, 1]}]},
        {"name": "Ru", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -270], "sizeDelta": [0, 80]}, {"type": "Text", "text": "Укради алмаз! किताब चुराओ",
           "fontSize": 52, "color": [0.25, 0.15, 0.1, 1]}]},
        {"name": "Wrapped", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
           "pivot": [0.5, 1], "anchoredPosition": [0, -370], "sizeDelta": [-300, 190]},
           {"type": "Text", "text": "<size=64>Level 5</size> the vault opens when every guard sleeps", "fontSize": 40,
            "alignment": "Top", "color": [0.45, 0.3, 0.2, 1]}]}]},
      {"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 560],
         "sizeDelta": [700, 70]},
        {"type": "Image", "sprite": "art/frame.png", "imageType": "Sliced"}],
       "children": [
        {"name": "Fill", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, -24]},
          {"type": "Image", "sprite": "art/fill.png", "imageType": "Sliced", "fillAmount": 0.6}]}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [-220, 330],
         "sizeDelta": [380, 160]},
        {"type": "Image", "sprite": "art/button.png", "imageType": "Sliced"}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "PLAY", "fontSize": 64}]}]},
      {"name": "Held", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [220, 330],
         "sizeDelta": [380, 160]},
        {"type": "Image", "sprite": "art/button.png", "imageType": "Sliced"}, {"type": "Button"}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "HELD", "fontSize": 64}]}]},
      {"name": "Shop", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 140],
         "sizeDelta": [600, 140]},
        {"type": "Image", "sprite": "art/button.png", "imageType": "Sliced"},
        {"type": "Button", "interactable": false}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "متجر SHOP", "fontSize": 56}]}]}
    ]}
  ]}
]})";

SDL_Color At(const SurfaceRenderer& r, engine::Vec2 screen) {
  // Window pixels y up to the surface's rows.
  return r.Pixel(static_cast<int>(screen.x), r.surface()->h - 1 - static_cast<int>(screen.y));
}

// Runs from 0 to 765. The panel's cream is 252 + 238 + 206 = 696 and its outline 70 + 45 + 35 =
// 150, which is what the thresholds below are set between.
int Brightness(SDL_Color c) { return c.r + c.g + c.b; }

TEST_F(UiTest, PanelWithButtonsBarAndLabelsInSeveralScripts) {
  WriteSprite("art/panel.png", 128, 128, RoundedRect(128, 44, 7, {252, 238, 206, 255}, {70, 45, 35, 255}));
  WriteSprite("art/button.png", 96, 96, RoundedRect(96, 34, 6, {90, 190, 90, 255}, {30, 70, 40, 255}));
  WriteSprite("art/frame.png", 48, 48, RoundedRect(48, 22, 5, {120, 90, 70, 255}, {60, 40, 30, 255}));
  WriteSprite("art/fill.png", 32, 32, RoundedRect(32, 14, 0, {250, 190, 40, 255}, {250, 190, 40, 255}));
  // Each border is larger than its sprite's corner radius (48 over 44, 40 over 34, 24 over 22, 15
  // over 14), so the whole curve lies in a corner cell and is not stretched.
  WriteArtConfig(R"({"sprites": {"art/panel.png": {"border": [48, 48, 48, 48]},
                                 "art/button.png": {"border": [40, 40, 40, 40]},
                                 "art/frame.png": {"border": [24, 24, 24, 24]},
                                 "art/fill.png": {"border": [15, 15, 15, 15]}}})");
  // Two thirds of 1080 x 1920 both ways, so there are no bars at the sides and the 940 x 1500
  // panel covers about 627 x 1000 pixels.
  engine.input().screenSize = {720, 1280};
  Load(kPanel);
  // No release follows, so the button is still held when the panel is drawn.
  Touch(engine::TouchAction::Down, Centre("Canvas/Panel/Held"));
  ASSERT_TRUE(Get<engine::Button>("Canvas/Panel/Held")->isPressed());

  SurfaceRenderer r(720, 1280);
  ASSERT_TRUE(r.ok()) << SDL_GetError();
  r.BeginFrame({0, 0, 0, 1});
  engine::DrawCanvases(r, engine::WindowViewport());
  r.EndFrame();
  const std::string out = testsupport::BinaryDir() + "/ui/panel.png";
  std::filesystem::create_directories(testsupport::BinaryDir() + "/ui");
  ASSERT_TRUE(r.SavePng(out));

  std::optional<engine::UiRect> panel = Get<engine::RectTransform>("Canvas/Panel")->GetScreenRect();
  ASSERT_TRUE(panel);
  // Corners are rounded: the very corner shows the backdrop, the middle the panel's cream.
  const SDL_Color corner = At(r, panel->min + engine::Vec2{2, 2});
  // The backdrop colour adds up to about 163, far below the cream's 696 that a square corner would
  // show.
  EXPECT_LT(Brightness(corner), 200) << "backdrop through the rounded corner";
  // Twenty pixels down is past the outline, about 5 pixels at this scale, and short of the title,
  // which starts about 33 pixels down.
  const SDL_Color middle = At(r, {panel->centre().x, panel->max.y - 20});
  EXPECT_GT(Brightness(middle), 650);
  // The outline keeps its width on the long edges instead of stretching.
  EXPECT_LT(Brightness(At(r, {panel->min.x + 2, panel->centre().y})), 300);

  // The held button is darker than the one beside it, and the disabled one is faded.
  auto buttonBody = [&](const char* path) {
    std::optional<engine::UiRect> b = Get<engine::RectTransform>(path)->GetScreenRect();
    // Thirty pixels in from the left clears the outline and stops short of the centred label, so
    // this reads the plain body.
    return At(r, {b->min.x + 30, b->centre().y});
  };
  // The normal green adds up to 90 + 190 + 90 = 370; the margin of 40 asks for a visible
  // darkening, not a rounding difference.
  EXPECT_LT(Brightness(buttonBody("Canvas/Panel/Held")), Brightness(buttonBody("Canvas/Panel/Play")) - 40);
  // Only a difference is asked for, in either direction.
  EXPECT_NE(Brightness(buttonBody("Canvas/Panel/Shop")), Brightness(buttonBody("Canvas/Panel/Play")));

  // The bar is filled to 60% of its inner width.
  std::optional<engine::UiRect> fill = Get<engine::RectTransform>("Canvas/Panel/Bar/Fill")->GetScreenRect();
  // The two samples lie at 50% and 80% of the width, on either side of the 60% mark and well away
  // from the cut itself.
  const SDL_Color filled = At(r, {fill->min.x + fill->width() * 0.5f, fill->centre().y});
  const SDL_Color empty = At(r, {fill->min.x + fill->width() * 0.8f, fill->centre().y});
  // The fill's red is 250 and its green 190, against a green of 90 in the frame behind it, so the
  // limits of 150 and 120 tell the two apart.
  EXPECT_GT(filled.r, 200);
  EXPECT_GT(filled.g, 150);
  EXPECT_LT(empty.g, 120);

  // Each label put dark glyph pixels inside its rectangle.
  for (const char* path : {"Canvas/Panel/Title", "Canvas/Panel/Lines/En", "Canvas/Panel/Lines/Ar",
                           "Canvas/Panel/Lines/Ja", "Canvas/Panel/Lines/Ru"}) {
    std::optional<engine::UiRect> rect = Get<engine::RectTransform>(path)->GetScreenRect();
    // Counts dark samples on every second pixel both ways, about a quarter of the area. The text
    // colour adds up to about 128 and the cream to 696, so 300 separates them. The rectangles
    // start at least 40 units inside the panel, which keeps its dark outline out of the count.
    int ink = 0;
    for (int y = static_cast<int>(rect->min.y); y < static_cast<int>(rect->max.y); y += 2)
      for (int x = static_cast<int>(rect->min.x); x < static_cast<int>(rect->max.x); x += 2)
        if (Brightness(At(r, {static_cast<float>(x), static_cast<float>(y)})) < 300) ++ink;
    // More than 40 samples stand for roughly 160 dark pixels, so an empty label or a few stray
    // dots would not pass.
    EXPECT_GT(ink, 40) << path;
  }
}

}  // namespace
}  // namespace uitest
