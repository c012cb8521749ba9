// Canvas scaling over window sizes: the viewport, units per pixel, the canvas height, and where
// reference-canvas points and top-anchored UI land in the window.
#include "tests/engine/ui/UiFixture.h"

#include <ostream>

namespace uitest {
namespace {

using engine::PixelRect;
using engine::Vec2;

struct ScaleCase {
  const char* name;
  Vec2 window;
  PixelRect viewport;  // output pixels, y down
  float scale;         // pixels per canvas unit
  float canvasHeight;
  Vec2 referenceOrigin;  // where reference point (0, 0) lands, window pixels y up
  float topBarTop;       // window y of the top edge of a bar anchored to the canvas top
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaling : public UiTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, MatchesTheViewportWidth) {
  const ScaleCase& c = GetParam();
  engine.input().screenSize = c.window;
  Load(CanvasScene(R"({"name": "TopBar", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
                       "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 150]}]})"));

  const PixelRect vp = engine::WindowViewport();
  EXPECT_EQ(vp.x, c.viewport.x);
  EXPECT_EQ(vp.y, c.viewport.y);
  EXPECT_EQ(vp.w, c.viewport.w);
  EXPECT_EQ(vp.h, c.viewport.h);
  const engine::CanvasFrame frame = Get<engine::Canvas>("Canvas")->FrameFor(vp);
  EXPECT_NEAR(frame.scale, c.scale, 1e-4);
  EXPECT_FLOAT_EQ(frame.size.x, 1080);
  EXPECT_NEAR(frame.size.y, c.canvasHeight, 0.01);

  const Vec2 origin = engine::ReferenceToScreen({0, 0});
  EXPECT_NEAR(origin.x, c.referenceOrigin.x, 0.01);
  EXPECT_NEAR(origin.y, c.referenceOrigin.y, 0.01);
  // The full reference width spans the viewport.
  EXPECT_NEAR(engine::ReferenceToScreen({1080, 0}).x - origin.x, static_cast<float>(c.viewport.w), 0.01);

  std::optional<engine::UiRect> bar = Get<engine::RectTransform>("Canvas/TopBar")->GetScreenRect();
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->max.y, c.topBarTop, 0.01);
  EXPECT_NEAR(bar->height(), 150 * c.scale, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaling,
    testing::Values(
        ScaleCase{"reference_1080x1920", {1080, 1920}, {0, 0, 1080, 1920}, 1.0f, 1920, {0, 0}, 1920},
        ScaleCase{"desktop_540x1080", {540, 1080}, {0, 0, 540, 1080}, 0.5f, 2160, {0, 0}, 1080},
        ScaleCase{"narrowest_1080x2400", {1080, 2400}, {0, 0, 1080, 2400}, 1.0f, 2400, {0, 0}, 2400},
        ScaleCase{"widest_1536x2048", {1536, 2048}, {0, 0, 1536, 2048}, 1536.0f / 1080, 1440, {0, 0}, 2048},
        // Wider than 3:4: bars left and right.
        ScaleCase{"square_1000x1000", {1000, 1000}, {125, 0, 750, 1000}, 750.0f / 1080, 1440, {125, 0}, 1000},
        // Narrower than 9:20: bars above and below.
        ScaleCase{"tall_900x2400", {900, 2400}, {0, 200, 900, 2000}, 900.0f / 1080, 2400, {0, 200}, 2200}));

}  // namespace
}  // namespace uitest
