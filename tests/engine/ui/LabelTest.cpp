// Labels: their textures are drawn again exactly when something they depend on changes, they sit
// in their rectangles as aligned, and size tags scale with the canvas.
#include "tests/engine/ui/SurfaceRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiResources.h"

#include <functional>
#include <ostream>

namespace uitest {
namespace {

using engine::Vec2;

// The CanvasGroup is there only so that the group_alpha case has a component to change. The 600
// unit width is what the text wraps to, and other tests measure against it.
const std::string kLabel = CanvasScene(R"({"name": "Title", "components": [
    {"type": "CanvasGroup"},
    {"type": "RectTransform", "sizeDelta": [600, 200]},
    {"type": "Text", "text": "Steal it", "fontSize": 40}]})");

// One edit to a label that has already been drawn, and whether it should cost a new texture. The
// engine is passed as well because the window size lives in its input, not on the object.
struct Change {
  const char* name;
  std::function<void(engine::Engine&, engine::GameObject*)> apply;
  bool rebuilds;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class LabelCache : public UiTest, public testing::WithParamInterface<Change> {};

// Callers use the result without a check, so the object must carry a Text.
engine::Text* TextOf(engine::GameObject* g) { return g->GetComponent<engine::Text>(); }

TEST_P(LabelCache, RebuildsOnlyWhenTheTextureWouldDiffer) {
  Load(kLabel);
  RecordingRenderer r({1080, 1920});
  engine::UiResources& res = engine::UiResources::Instance();
  // Asks for the viewport on each draw, so that the window_size case takes effect; a viewport kept
  // from the start would hide the change.
  auto draw = [&] {
    r.BeginFrame({});
    engine::DrawCanvases(r, engine::WindowViewport());
  };
  // Builds the label's first texture, which must not be counted against the change.
  draw();
  // The counter belongs to a shared instance and may already include other tests' builds, so only
  // the difference means anything.
  const int before = res.labelBuilds();
  GetParam().apply(engine, Find("Canvas/Title"));
  draw();
  draw();  // a second pass after the change never builds again
  EXPECT_EQ(res.labelBuilds() - before, GetParam().rebuilds ? 1 : 0);
}

// What alters the glyph pixels or the line breaks rebuilds; what only moves or fades the finished
// block does not. Top keeps the horizontal centring, so the texture stays valid, while Left
// changes how lines sit within it. The smaller window changes the canvas scale and with it the
// glyphs' size in pixels.
INSTANTIATE_TEST_SUITE_P(
    Changes, LabelCache,
    testing::Values(
        Change{"nothing", [](engine::Engine&, engine::GameObject*) {}, false},
        Change{"text", [](engine::Engine&, engine::GameObject* g) { TextOf(g)->text = "Steal it!"; }, true},
        Change{"font", [](engine::Engine&, engine::GameObject* g) { TextOf(g)->font = "NotoSans-Regular"; }, true},
        Change{"size", [](engine::Engine&, engine::GameObject* g) { TextOf(g)->fontSize = 44; }, true},
        Change{"colour", [](engine::Engine&, engine::GameObject* g) { TextOf(g)->color = {1, 0, 0, 1}; }, true},
        Change{"horizontal_alignment",
               [](engine::Engine&, engine::GameObject* g) { TextOf(g)->alignment = engine::TextAnchor::Left; }, true},
        Change{"vertical_alignment_only",
               [](engine::Engine&, engine::GameObject* g) { TextOf(g)->alignment = engine::TextAnchor::Top; }, false},
        Change{"wrap_width",
               [](engine::Engine&, engine::GameObject* g) { g->GetComponent<engine::RectTransform>()->sizeDelta.x = 500; },
               true},
        Change{"wrapping_off", [](engine::Engine&, engine::GameObject* g) { TextOf(g)->wrap = false; }, true},
        Change{"position", [](engine::Engine&, engine::GameObject* g) { g->transform().localPosition = {30, 40, 0}; }, false},
        Change{"group_alpha", [](engine::Engine&, engine::GameObject* g) { g->GetComponent<engine::CanvasGroup>()->alpha = 0.5f; },
               false},
        Change{"window_size", [](engine::Engine& e, engine::GameObject*) { e.input().screenSize = {540, 1080}; }, true}));

TEST_F(UiTest, WidthDoesNotRebuildALabelThatDoesNotWrap) {
  Load(kLabel);
  // Turned off before the first draw, because switching it later costs a rebuild of its own, as
  // the wrapping_off case shows.
  TextOf(Find("Canvas/Title"))->wrap = false;
  RecordingRenderer r({1080, 1920});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  const int before = engine::UiResources::Instance().labelBuilds();
  Get<engine::RectTransform>("Canvas/Title")->sizeDelta.x = 900;
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  EXPECT_EQ(engine::UiResources::Instance().labelBuilds(), before);
}

TEST_F(UiTest, LabelsNotDrawnForAWhileLetTheirTexturesGo) {
  Load(kLabel);
  RecordingRenderer r({1080, 1920});
  engine::UiResources& res = engine::UiResources::Instance();
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  const size_t withLabel = res.labelCount();
  Find("Canvas/Title")->SetActive(false);
  // Labels age by drawing passes, not by time. The pass after the last one allowed is what drops
  // the texture, so the loop runs one more than the limit.
  for (uint64_t i = 0; i < engine::UiResources::kLabelKeepPasses + 1; ++i) engine::DrawCanvases(r, {0, 0, 1080, 1920});
  // Compared with the earlier count, as the shared instance may hold other labels.
  EXPECT_EQ(res.labelCount(), withLabel - 1);
}

struct PlaceCase {
  engine::TextAnchor alignment;
  Vec2 corner;  // which corner of the block touches the same corner of the rectangle: 0 left/top, 1 right/bottom, 0.5 centred
};

class LabelPlacement : public UiTest, public testing::WithParamInterface<PlaceCase> {};

// The rectangle spans x 240..840 and y 860..1060 of the output (y down).
TEST_P(LabelPlacement, BlockSitsInTheRectangleAsAligned) {
  Load(kLabel);
  TextOf(Find("Canvas/Title"))->alignment = GetParam().alignment;
  RecordingRenderer r({1080, 1920});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  // One call means the vertices read next belong to the label and to nothing else.
  ASSERT_EQ(r.calls.size(), 1u);
  const auto& v = r.calls[0].vertices;
  const Vec2 tl = v[0].position, br = v[2].position;
  const Vec2 block = br - tl;
  // The block must be visible yet narrower than the rectangle: at a full 600 wide, left, centred
  // and right would all start at x 240 and the check could not tell them apart.
  ASSERT_GT(block.x, 0);
  ASSERT_LT(block.x, 600);
  const Vec2 c = GetParam().corner;
  // The free space is shared out by the corner factor. A block 200 wide leaves 400, so it starts
  // at 240 when left aligned, 440 centred and 640 right aligned. The tolerance of one pixel leaves
  // room for rounding to whole pixels.
  EXPECT_NEAR(tl.x, 240 + (600 - block.x) * c.x, 1.0);
  EXPECT_NEAR(tl.y, 860 + (200 - block.y) * c.y, 1.0);
  EXPECT_EQ(tl.x, std::round(tl.x)) << "whole pixels keep glyphs sharp";
}

INSTANTIATE_TEST_SUITE_P(Anchors, LabelPlacement,
                         testing::Values(PlaceCase{engine::TextAnchor::TopLeft, {0, 0}},
                                         PlaceCase{engine::TextAnchor::Centre, {0.5f, 0.5f}},
                                         PlaceCase{engine::TextAnchor::Right, {1, 0.5f}},
                                         PlaceCase{engine::TextAnchor::BottomRight, {1, 1}},
                                         PlaceCase{engine::TextAnchor::Bottom, {0.5f, 1}}));

TEST(ScaleSizeTags, ScalesWellFormedTagsAndLeavesTheRest) {
  struct Case {
    const char* in;
    float scale;
    const char* out;
  };
  // A result is held between 1 and 1000: 700 * 2 = 1400 becomes 1000, and 1 * 0.25 stays at 1.
  // Tags whose own size is 0, above 1000 or not a number pass through unscaled, as does one that
  // is never closed. A tag that is scaled comes out in lower case and without quotes.
  const Case cases[] = {
      {"<size=40>Level</size> 5", 0.5f, "<size=20>Level</size> 5"},
      {"<SIZE=\"30\">x</size>", 2, "<size=60>x</size>"},
      {"<size=700>x", 2, "<size=1000>x"},  // the text layer's largest size
      {"<size=1>x", 0.25f, "<size=1>x"},
      {"<size=0>x", 2, "<size=0>x"},
      {"<size=abc>x", 2, "<size=abc>x"},
      {"<size=2000>x", 0.5f, "<size=2000>x"},
      {"<size=40 x", 2, "<size=40 x"},
      {"مرحبا <size=10>٣</size>", 3, "مرحبا <size=30>٣</size>"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ScaleSizeTags(c.in, c.scale), c.out) << c.in;
}

}  // namespace
}  // namespace uitest
