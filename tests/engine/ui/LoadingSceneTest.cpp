// The loading scene's UI on the narrowest, the desktop and the widest screens: everything on
// screen, the picture behind it covering the screen unsquashed, the bar's fill inside its frame
// and the label above it. Pictures go to <build>/ui/loading_WxH.png (with stand-in art) to look at.
#include "tests/engine/ui/SurfaceRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace uitest {
namespace {

using engine::UiRect;
using engine::Vec2;

// The scene's objects with only engine components (the game's loader is not part of this test).
std::string UiPartOfLoadingScene() {
  // The parser throws on missing or malformed input, so a scene that cannot be read fails the test
  // here and not at a later lookup.
  std::ifstream in(testsupport::AssetsDir() + "/scenes/Loading.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  // Copies what is kept into a new array, which preserves the objects' order and avoids erasing
  // during the loop.
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& o : doc["objects"])
    if (o["name"] != "GameLoader") kept.push_back(o);
  doc["objects"] = kept;
  return doc.dump();
}

// Shared edges count as inside, and the slack of 0.01 pixel absorbs float rounding from the canvas
// scale.
bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.min.x >= outer.min.x - 0.01f && inner.min.y >= outer.min.y - 0.01f && inner.max.x <= outer.max.x + 0.01f &&
         inner.max.y <= outer.max.y + 0.01f;
}

class LoadingScene : public UiTest, public testing::WithParamInterface<Vec2> {};

TEST_P(LoadingScene, FitsEveryPortraitScreen) {
  const Vec2 window = GetParam();
  const SDL_Color clear{0, 0, 0, 0};
  WriteSprite("art/loading_bg.png", 90, 160, [](int, int y) {
    return SDL_Color{static_cast<Uint8>(40 + y / 4), 50, static_cast<Uint8>(90 + y / 3), 255};
  });
  WriteSprite("art/logo.png", 200, 200, [&](int x, int y) {
    const int dx = x - 100, dy = y - 100;
    return dx * dx + dy * dy < 90 * 90 ? SDL_Color{250, 200, 60, 255} : clear;
  });
  WriteSprite("art/progress_frame.png", 48, 48, [](int x, int y) {
    const bool edge = x < 6 || y < 6 || x >= 42 || y >= 42;
    return edge ? SDL_Color{50, 30, 20, 255} : SDL_Color{110, 80, 60, 255};
  });
  WriteSprite("art/progress_fill.png", 32, 32, [](int, int) { return SDL_Color{250, 190, 40, 255}; });
  WriteArtConfig(R"({"sprites": {"art/progress_frame.png": {"border": [18, 18, 18, 18]},
                                 "art/progress_fill.png": {"border": [10, 10, 10, 10]}}})");
  engine.input().screenSize = window;
  Load(UiPartOfLoadingScene());
  Get<engine::Image>("Canvas/LoadingBar")->fillAmount = 0.45f;
  Get<engine::Text>("Canvas/LoadingText")->text = "LOADING...";

  const UiRect screen = *Get<engine::RectTransform>("Canvas/Backdrop")->GetScreenRect();
  for (const char* path : {"Canvas/Logo", "Canvas/LoadingFrame", "Canvas/LoadingBar", "Canvas/LoadingText"})
    EXPECT_TRUE(Inside(*Get<engine::RectTransform>(path)->GetScreenRect(), screen)) << path;
  // The picture covers the screen at its painted shape, cropped rather than squashed.
  const UiRect background = *Get<engine::RectTransform>("Canvas/Background")->GetScreenRect();
  EXPECT_TRUE(Inside(screen, background));
  EXPECT_NEAR(background.width() / background.height(), 1080.0f / 1920.0f, 0.001f);
  const UiRect frame = *Get<engine::RectTransform>("Canvas/LoadingFrame")->GetScreenRect();
  EXPECT_TRUE(Inside(*Get<engine::RectTransform>("Canvas/LoadingBar")->GetScreenRect(), frame));
  EXPECT_GT(Get<engine::RectTransform>("Canvas/LoadingText")->GetScreenRect()->min.y, frame.max.y);
  EXPECT_GT(Get<engine::RectTransform>("Canvas/Logo")->GetScreenRect()->min.y,
            Get<engine::RectTransform>("Canvas/LoadingText")->GetScreenRect()->max.y);

  SurfaceRenderer r(static_cast<int>(window.x), static_cast<int>(window.y));
  ASSERT_TRUE(r.ok());
  r.BeginFrame({0, 0, 0, 1});
  engine::DrawCanvases(r, engine::WindowViewport());
  std::filesystem::create_directories(testsupport::BinaryDir() + "/ui");
  EXPECT_TRUE(r.SavePng(testsupport::BinaryDir() + "/ui/loading_" + std::to_string(static_cast<int>(window.x)) + "x" +
                        std::to_string(static_cast<int>(window.y)) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingScene,
                         testing::Values(Vec2{540, 1080}, Vec2{432, 960}, Vec2{768, 1024}),
                         [](const testing::TestParamInfo<Vec2>& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique; this gives 540x1080 instead of a bare
                           // index.
                           return std::to_string(static_cast<int>(p.param.x)) + "x" +
                                  std::to_string(static_cast<int>(p.param.y));
                         });

}  // namespace
}  // namespace uitest
