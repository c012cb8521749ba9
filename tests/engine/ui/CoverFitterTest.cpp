// A backdrop kept at its painted proportions: it covers its parent on every screen shape, cropped on one
// axis and never squashed, and what is pinned to a point of it stays on that point.
#include "engine/ui/CoverFitter.h"
#include "tests/engine/ui/UiFixture.h"

#include <ostream>

namespace uitest {
namespace {

using engine::CoverFitter;
using engine::UiRect;
using engine::Vec2;

struct EnvelopeCase {
  const char* name;
  UiRect parent;
  float ratio;
  UiRect expected;
  Vec2 align = {0.5f, 0.5f};
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class Envelope : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, CoversTheParentAtTheRatioCentredOnIt) {
  const EnvelopeCase& c = GetParam();
  EXPECT_EQ(CoverFitter::Envelope(c.parent, c.ratio, c.align), c.expected);
}

// A 9:16 picture on the canvases of the screen shapes the game supports (the canvas is always 1080
// across), and the cases that have nothing to fit.
INSTANTIATE_TEST_SUITE_P(
    Parents, Envelope,
    testing::Values(
        EnvelopeCase{"same_shape", {{0, 0}, {1080, 1920}}, 0.5625f, {{0, 0}, {1080, 1920}}},
        EnvelopeCase{"taller_9x20_crops_the_sides", {{0, 0}, {1080, 2400}}, 0.5625f, {{-135, 0}, {1215, 2400}}},
        EnvelopeCase{"taller_9x19_5", {{0, 0}, {1080, 2340}}, 0.5625f, {{-118.125f, 0}, {1198.125f, 2340}}},
        EnvelopeCase{"wider_3x4_crops_top_and_bottom", {{0, 0}, {1080, 1440}}, 0.5625f, {{0, -240}, {1080, 1680}}},
        EnvelopeCase{"kept_to_the_left_edge", {{0, 0}, {1080, 2400}}, 0.5625f, {{0, 0}, {1350, 2400}}, {0, 0.5f}},
        EnvelopeCase{"off_origin_parent", {{-100, 50}, {100, 150}}, 1.0f, {{-100, 0}, {100, 200}}},
        EnvelopeCase{"no_ratio_fills_the_parent", {{0, 0}, {1080, 1440}}, 0.0f, {{0, 0}, {1080, 1440}}},
        EnvelopeCase{"empty_parent_stays_empty", {{5, 5}, {5, 5}}, 0.5625f, {{5, 5}, {5, 5}}}));

// Laid out in a window: the fitter wins over the element's own anchors, and a child anchored to a
// point of the picture keeps that point whatever the screen's shape.
TEST_F(UiTest, AChildPinnedToTheFittedPictureKeepsItsPointOnEveryShape) {
  Load(CanvasScene(R"(
    {"name": "Backdrop", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [10, 10]},
       {"type": "CoverFitter", "widthOverHeight": 0.5625}],
     "children": [
       {"name": "Mark", "components": [{"type": "RectTransform", "anchorMin": [0.25, 0.75], "anchorMax": [0.25, 0.75],
                                        "sizeDelta": [0, 0]}]}]})"));
  struct Shape {
    Vec2 window;
    UiRect backdrop;  // canvas units
  };
  const Shape shapes[] = {
      {{1080, 2400}, {{-135, 0}, {1215, 2400}}},
      {{1080, 1920}, {{0, 0}, {1080, 1920}}},
      {{540, 720}, {{0, -240}, {1080, 1680}}},  // 3:4 at half the reference width
  };
  for (const Shape& s : shapes) {
    engine.input().screenSize = s.window;
    const UiRect backdrop = *Get<engine::RectTransform>("Canvas/Backdrop")->GetCanvasRect();
    EXPECT_EQ(backdrop, s.backdrop) << s.window.x << "x" << s.window.y;
    const Vec2 mark = Get<engine::RectTransform>("Canvas/Backdrop/Mark")->GetCanvasRect()->centre();
    EXPECT_EQ(mark, (Vec2{backdrop.min.x + 0.25f * backdrop.width(), backdrop.min.y + 0.75f * backdrop.height()}));
  }
}

}  // namespace
}  // namespace uitest
