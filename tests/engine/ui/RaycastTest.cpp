// Which UI object the pointer is over: raycast targets only, top-most first, with the rules of
// CanvasGroups and inactive objects.
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/Input.h"

#include <ostream>

namespace uitest {
namespace {

using engine::Vec2;

// One pixel per canvas unit (the window is the reference size). The overlay canvas comes first
// in the file but sorts above the main one.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
    {"name": "Middle", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}],
     "children": [
       {"name": "Badge", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [100, 100]},
         {"type": "Image"}]}]},
    {"name": "Ghost", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "raycastTarget": false}]},
    {"name": "PassThrough", "components": [{"type": "CanvasGroup", "blocksRaycasts": false}], "children": [
      {"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]},
    {"name": "Disabled", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "enabled": false}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [300, 100]},
      {"type": "Text", "text": "Hi", "raycastTarget": true}]},
    {"name": "Quiet", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [300, 100]},
      {"type": "Text", "text": "Hi"}]},
    {"name": "Lying", "rotation": 90, "components": [
      {"type": "RectTransform", "anchoredPosition": [300, -800], "sizeDelta": [300, 40]}, {"type": "Image"}]}
  ]}
]})";

struct HitCase {
  const char* name;
  Vec2 point;        // window pixels, y up
  const char* top;   // path of the top-most hit
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class Raycast : public UiTest, public testing::WithParamInterface<HitCase> {};

TEST_P(Raycast, FindsTheTopMostTarget) {
  Load(kScene);
  const HitCase& c = GetParam();
  engine::GameObject* hit = engine::RaycastTopUI(c.point);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Path(), c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Raycast,
    testing::Values(
        // Ghost (no raycast target), Inner (group passes rays), Off (inactive) and Disabled all lie
        // above Middle here and are passed through.
        HitCase{"later_sibling_over_earlier", {540, 960}, "Canvas/Middle"},
        HitCase{"child_over_parent", {740, 1160}, "Canvas/Middle/Badge"},
        HitCase{"background_elsewhere", {900, 300}, "Canvas/Back"},
        HitCase{"higher_sorting_order_canvas", {100, 100}, "Overlay/Corner"},
        HitCase{"label_that_is_a_target", {540, 1460}, "Canvas/Label"},
        HitCase{"label_that_is_not", {540, 460}, "Canvas/Back"},
        // Rotated a quarter turn: 40 wide and 300 tall on screen.
        HitCase{"rotated_inside", {840, 260}, "Canvas/Lying"},
        HitCase{"rotated_outside_its_turned_shape", {940, 160}, "Canvas/Back"}));

TEST_F(UiTest, RaycastListsEveryTargetTopMostFirst) {
  Load(kScene);
  std::vector<std::string> paths;
  for (engine::GameObject* g : engine::RaycastUI({100, 100})) paths.push_back(g->Path());
  EXPECT_EQ(paths, (std::vector<std::string>{"Overlay/Corner", "Canvas/Back"}));
}

TEST_F(UiTest, OverUiHookAnswersOnlyForTargets) {
  Load(CanvasScene(R"(
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]},
    {"name": "Tint", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "raycastTarget": false}]})"));
  const auto& overUI = engine::GetPointerHooks().overUI;
  ASSERT_TRUE(overUI);
  EXPECT_TRUE(overUI({540, 960}));
  EXPECT_FALSE(overUI({50, 50}));
  // Closing the panel leaves nothing under the pointer.
  Find("Canvas/Panel")->SetActive(false);
  EXPECT_FALSE(overUI({540, 960}));
}

TEST_F(UiTest, LetterboxBarsShowNoUi) {
  engine.input().screenSize = {1000, 1000};  // the viewport is x 125..875
  Load(CanvasScene(R"({"name": "Back", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [400, 0]}, {"type": "Image"}]})"));
  EXPECT_TRUE(engine::IsOverUI({500, 500}));
  EXPECT_FALSE(engine::IsOverUI({60, 500}));  // the image reaches past the viewport, the pointer does not
}

TEST_F(UiTest, PanelScaledToNothingIsNotHit) {
  Load(CanvasScene(R"({"name": "Popup", "scale": [0, 0, 1], "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]})"));
  EXPECT_FALSE(engine::IsOverUI({540, 960}));
}

}  // namespace
}  // namespace uitest
