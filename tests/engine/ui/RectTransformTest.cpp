// Anchors, pivots and nesting: where rectangles land in canvas units and in window pixels.
#include "tests/engine/ui/UiFixture.h"

#include <ostream>

namespace uitest {
namespace {

using engine::RectTransform;
using engine::UiRect;
using engine::Vec2;

// Checks the rectangle arithmetic of RectTransform, first alone and then inside scenes. PlaceCase
// rows drive PlaceIn directly against one fixed parent, with no engine running. The UiTest cases
// load small JSON scenes and ask for GetCanvasRect, which composes the parents up to the canvas,
// and GetScreenRect, which ends in window pixels. Expected rectangles are written as {min, max}
// with y growing upwards.
struct PlaceCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  UiRect expected;  // in the parent's space: pivot position plus the local rectangle
};

// gtest finds this overload by argument-dependent lookup and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceIn : public testing::TestWithParam<PlaceCase> {};

// The parent is a 1000 x 2000 rectangle whose lower left corner is at (-500, -1000).
TEST_P(PlaceIn, PutsTheRectangleWhereItsAnchorsAndPivotSay) {
  const PlaceCase& c = GetParam();
  RectTransform rt;
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.anchoredPosition = c.anchoredPosition;
  rt.sizeDelta = c.sizeDelta;
  // PlaceIn gives the pivot in the parent's space and a rectangle relative to that pivot, so the
  // two are added before comparing. For left_column_half the anchors span 500, sizeDelta takes off
  // 20, and the pivot lies at -500 + 10 = -490, so x runs from -490 to -10.
  RectTransform::Placement p = rt.PlaceIn({{-500, -1000}, {500, 1000}});
  UiRect placed{p.pivotPosition + p.local.min, p.pivotPosition + p.local.max};
  EXPECT_EQ(placed, c.expected);
}

// Where the two anchors coincide on an axis, sizeDelta is the size itself; where they differ, it
// is added to the span between them, so -40 on a stretch of 1000 leaves 960.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PlaceIn,
    testing::Values(
        PlaceCase{"centre_default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{-50, -50}, {50, 50}}},
        PlaceCase{"stretch_whole", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{-500, -1000}, {500, 1000}}},
        PlaceCase{"stretch_inset_20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{-480, -980}, {480, 980}}},
        PlaceCase{"bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {{-480, -970}, {-380, -920}}},
        PlaceCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {{380, 920}, {480, 970}}},
        PlaceCase{"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {{-500, 800}, {500, 1000}}},
        PlaceCase{"left_column_half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {-20, 0}, {{-490, -1000}, {-10, 1000}}},
        PlaceCase{"pivot_off_centre_moves_by_offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 0}, {200, 400},
                  {{50, -300}, {250, 100}}}));

// A 1080 x 1920 window shows the canvas at one pixel per unit.
TEST_F(UiTest, NestedRectanglesComposeThroughParentsAndTransforms) {
  Load(CanvasScene(R"(
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [-80, -400]}],
     "children": [
       {"name": "Header", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                          "pivot": [0.5, 1], "sizeDelta": [0, 200]}],
        "children": [
          {"name": "Close", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                            "pivot": [1, 0.5], "anchoredPosition": [-10, 0], "sizeDelta": [120, 120]}]}]},
       {"name": "Group", "children": [
          {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                            "pivot": [0, 0], "sizeDelta": [100, 100]}]}]},
       {"name": "Half", "scale": [0.5, 0.5, 1], "position": [100, 0, 0],
        "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}],
        "children": [
          {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}]}]}
     ]}
  )"));
  struct Expect {
    const char* path;
    UiRect canvas;
  };
  // The panel is 1080 - 80 by 1920 - 400 and centred, so it starts at (40, 200). Close hangs from
  // the middle of the header's right edge, (1040, 1620): 10 to the left and 120 wide gives x from
  // 910 to 1030.
  const Expect cases[] = {
      {"Canvas/Panel", {{40, 200}, {1040, 1720}}},
      {"Canvas/Panel/Header", {{40, 1520}, {1040, 1720}}},
      {"Canvas/Panel/Header/Close", {{910, 1560}, {1030, 1680}}},
      // A plain object fills its parent, so its children anchor to the panel.
      {"Canvas/Panel/Group/Badge", {{40, 200}, {140, 300}}},
      // Scaled by half about its pivot (the panel's centre moved right by 100), children too.
      {"Canvas/Panel/Half", {{540, 910}, {740, 1010}}},
      {"Canvas/Panel/Half/Fill", {{540, 910}, {740, 1010}}},
  };
  for (const Expect& e : cases) {
    // The result of Find is used unchecked, so a path added to the table must exist in the scene
    // above.
    auto* rt = Find(e.path)->GetComponent<RectTransform>();
    ASSERT_TRUE(rt) << e.path;
    std::optional<UiRect> r = rt->GetCanvasRect();
    ASSERT_TRUE(r) << e.path;
    EXPECT_EQ(*r, e.canvas) << e.path;
  }
}

TEST_F(UiTest, ScreenRectsAreWindowPixelsWithYUp) {
  engine.input().screenSize = {540, 1080};  // half the reference width; the canvas is 1080 x 2160
  Load(CanvasScene(R"(
    {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                        "pivot": [0, 1], "sizeDelta": [200, 100]}]})"));
  std::optional<UiRect> r = Get<RectTransform>("Canvas/TopLeft")->GetScreenRect();
  ASSERT_TRUE(r);
  // At half a pixel per unit the 200 x 100 object covers 100 x 50 pixels, and its top edge is the
  // window height, 1080.
  EXPECT_EQ(*r, (UiRect{{0, 1030}, {100, 1080}}));
}

TEST_F(UiTest, ObjectsOffEveryCanvasHaveNoRectangle) {
  Load(CanvasScene(R"({"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]})",
                   R"({"name": "Loose", "components": [{"type": "RectTransform"}]})"));
  // Loose is active but stands outside the canvas, while Hidden is under the canvas but inactive;
  // either is enough to leave no rectangle.
  EXPECT_FALSE(Get<RectTransform>("Loose")->GetCanvasRect());
  EXPECT_FALSE(Find("Canvas/Hidden")->GetComponent<RectTransform>()->GetCanvasRect());
}

}  // namespace
}  // namespace uitest
