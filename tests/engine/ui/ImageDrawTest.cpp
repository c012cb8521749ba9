// What images hand the renderer: fill from the left, nine-slice cells, tints and group alpha,
// draw order, and nothing at all for missing art or hidden objects.
#include "tests/engine/storage/TraceCapture.h"
#include "tests/engine/ui/SurfaceRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <ostream>

namespace uitest {
namespace {

// One drawn quad in output pixels (y down) with its texture coordinates.
struct Quad {
  // The members' order matters: the expected quads below are brace lists that fill x, then y, then
  // u, then v, each as a start and an end.
  float x0, x1, y0, y1, u0, u1, v0, v1;
  // The tolerance of 0.001 applies to pixels and texture coordinates alike. Comparing two vectors
  // of Quad goes through this operator, so the EXPECT_EQ on whole lists forgives float rounding
  // too.
  bool operator==(const Quad& o) const {
    const float a[] = {x0, x1, y0, y1, u0, u1, v0, v1}, b[] = {o.x0, o.x1, o.y0, o.y1, o.u0, o.u1, o.v0, o.v1};
    for (int i = 0; i < 8; ++i)
      if (std::fabs(a[i] - b[i]) > 1e-3f) return false;
    return true;
  }
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable edges
// instead of raw bytes.
void PrintTo(const Quad& q, std::ostream* os) {
  *os << "x " << q.x0 << ".." << q.x1 << " y " << q.y0 << ".." << q.y1 << " u " << q.u0 << ".." << q.u1 << " v " << q.v0
      << ".." << q.v1;
}

// Flattens the recorded calls into quads, however they were batched. It relies on four vertices to
// a quad with vertex 0 at the top left and vertex 2 diagonally opposite. The loop condition i + 3
// < size skips a tail of fewer than four vertices and copes with an empty call.
std::vector<Quad> Quads(const RecordingRenderer& r) {
  std::vector<Quad> out;
  for (const auto& call : r.calls)
    for (size_t i = 0; i + 3 < call.vertices.size(); i += 4) {
      const auto& tl = call.vertices[i];
      const auto& br = call.vertices[i + 2];
      out.push_back({tl.position.x, br.position.x, tl.position.y, br.position.y, tl.uv.x, br.uv.x, tl.uv.y, br.uv.y});
    }
  // Sorts by column and then by row from the top, so expected lists need not follow the order of
  // drawing. The comparison is exact because one with a tolerance would not be a valid ordering
  // for std::sort.
  std::sort(out.begin(), out.end(), [](const Quad& a, const Quad& b) { return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0; });
  return out;
}

struct FillCase {
  const char* name;
  const char* image;  // the Image component's JSON fields
  std::vector<Quad> expected;
  // Cases that leave the size out get 400 x 200; only the one with oversized corners sets its own.
  engine::Vec2 size = {400, 200};
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ImageGeometry : public UiTest, public testing::WithParamInterface<FillCase> {};

// The image's lower left corner is at (100, 1820) of a 1080 x 1920 output; at its usual size of
// 400 x 200 it reaches (500, 1620). The sprite is 40 x 20 with borders of 10 left and right and 5
// top and bottom.
TEST_P(ImageGeometry, CellsAndFillFollowTheRectangle) {
  // The two sprites are alike pixel for pixel and only small.png gets borders in the config, so a
  // difference between their sliced cases comes from the borders alone.
  WriteSprite("art/small.png", 40, 20, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
  WriteSprite("art/plain.png", 40, 20, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
  WriteArtConfig(R"({"sprites": {"art/small.png": {"border": [10, 5, 10, 5]}}})");
  const FillCase& c = GetParam();
  // The case's image text is pasted right after a comma, so it must hold at least one field and no
  // trailing comma. std::to_string writes 400 as 400.000000, which is still a valid JSON number.
  Load(CanvasScene(std::string(R"({"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [)") +
                   std::to_string(c.size.x) + ", " + std::to_string(c.size.y) + R"(]}, {"type": "Image", )" + c.image +
                   "}]}"));
  // Output and viewport are both 1080 x 1920, so a canvas unit is one pixel and only y is turned
  // over: a bottom edge 100 units up lands at 1920 - 100 = 1820.
  RecordingRenderer r({1080, 1920});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  EXPECT_EQ(Quads(r), c.expected);
}

// A quarter fill of 400 ends at 100 + 100 = 200 and cuts u at 0.25 too, so the art is cropped, not
// squeezed. The borders are 10 of 40 and 5 of 20 texels, hence the cuts at 0.25 and 0.75. With the
// sliced half fill, x 300 is halfway through the middle column 110..490, so u stops halfway
// between 0.25 and 0.75, at 0.5. In the 16 x 8 case borders totalling 20 x 10 shrink by 0.8,
// giving corners of 8 x 4.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageGeometry,
    testing::Values(
        FillCase{"colour_quarter_filled", R"("fillAmount": 0.25)", {{100, 200, 1620, 1820, 0, 0.25f, 0, 1}}},
        FillCase{"sprite_half_filled", R"("sprite": "art/small.png", "fillAmount": 0.5)",
                 {{100, 300, 1620, 1820, 0, 0.5f, 0, 1}}},
        FillCase{"empty_draws_nothing", R"("sprite": "art/small.png", "fillAmount": 0)", {}},
        FillCase{"sliced_whole",
                 R"("sprite": "art/small.png", "imageType": "Sliced")",
                 {{100, 110, 1620, 1625, 0, 0.25f, 0, 0.25f},
                  {100, 110, 1625, 1815, 0, 0.25f, 0.25f, 0.75f},
                  {100, 110, 1815, 1820, 0, 0.25f, 0.75f, 1},
                  {110, 490, 1620, 1625, 0.25f, 0.75f, 0, 0.25f},
                  {110, 490, 1625, 1815, 0.25f, 0.75f, 0.25f, 0.75f},
                  {110, 490, 1815, 1820, 0.25f, 0.75f, 0.75f, 1},
                  {490, 500, 1620, 1625, 0.75f, 1, 0, 0.25f},
                  {490, 500, 1625, 1815, 0.75f, 1, 0.25f, 0.75f},
                  {490, 500, 1815, 1820, 0.75f, 1, 0.75f, 1}}},
        // Cut at x 300, inside the stretched middle column; the right column is not reached.
        FillCase{"sliced_half_filled",
                 R"("sprite": "art/small.png", "imageType": "Sliced", "fillAmount": 0.5)",
                 {{100, 110, 1620, 1625, 0, 0.25f, 0, 0.25f},
                  {100, 110, 1625, 1815, 0, 0.25f, 0.25f, 0.75f},
                  {100, 110, 1815, 1820, 0, 0.25f, 0.75f, 1},
                  {110, 300, 1620, 1625, 0.25f, 0.5f, 0, 0.25f},
                  {110, 300, 1625, 1815, 0.25f, 0.5f, 0.25f, 0.75f},
                  {110, 300, 1815, 1820, 0.25f, 0.5f, 0.75f, 1}}},
        // Corners larger than a 16 x 8 rectangle shrink alike, and the middle vanishes.
        FillCase{"sliced_smaller_than_its_corners",
                 R"("sprite": "art/small.png", "imageType": "Sliced")",
                 {{100, 108, 1812, 1816, 0, 0.25f, 0, 0.25f},
                  {100, 108, 1816, 1820, 0, 0.25f, 0.75f, 1},
                  {108, 116, 1812, 1816, 0.75f, 1, 0, 0.25f},
                  {108, 116, 1816, 1820, 0.75f, 1, 0.75f, 1}},
                 {16, 8}},
        FillCase{"sliced_without_borders_is_whole", R"("sprite": "art/plain.png", "imageType": "Sliced")",
                 {{100, 500, 1620, 1820, 0, 1, 0, 1}}},
        FillCase{"simple_ignores_borders", R"("sprite": "art/small.png")", {{100, 500, 1620, 1820, 0, 1, 0, 1}}}));

TEST_F(UiTest, GroupAlphasMultiplyDownTheTree) {
  Load(CanvasScene(R"({"name": "Outer", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
      {"name": "Inner", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Dot", "components": [{"type": "Image", "color": [1, 0, 0, 0.8]}]}]}]})"));
  RecordingRenderer r({1080, 1920});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  // The groups draw nothing themselves, so the Dot's call is the only one.
  ASSERT_EQ(r.calls.size(), 1u);
  // 0.5 * 0.5 * 0.8 = 0.2: both groups and the image's own alpha count, and every vertex carries
  // the product.
  for (const auto& v : r.calls[0].vertices) EXPECT_FLOAT_EQ(v.color.a, 0.2f);
}

TEST_F(UiTest, CanvasesDrawBySortingOrderAndHiddenObjectsNotAtAll) {
  // Top is listed first but has the higher order, so following file order would put red before
  // green. The three hidden images share one blue, and each is hidden in a different way: inactive
  // object, disabled component, and a group with alpha 0.
  Load(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
      {"name": "Red", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]}]},
    {"name": "Base", "components": [{"type": "Canvas"}], "children": [
      {"name": "Green", "components": [{"type": "Image", "color": [0, 1, 0, 1]}]},
      {"name": "Off", "active": false, "components": [{"type": "Image", "color": [0, 0, 1, 1]}]},
      {"name": "Disabled", "components": [{"type": "Image", "enabled": false, "color": [0, 0, 1, 1]}]},
      {"name": "Clear", "components": [{"type": "CanvasGroup", "alpha": 0}], "children": [
        {"name": "Blue", "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}]}]}]})");
  RecordingRenderer r({1080, 1920});
  engine::DrawCanvases(r, {0, 0, 1080, 1920});
  std::vector<engine::Color> colours;
  // Takes one colour from each quad across all calls, so the result does not depend on whether
  // quads share a call.
  for (const auto& call : r.calls)
    for (size_t i = 0; i < call.vertices.size(); i += 4) colours.push_back(call.vertices[i].color);
  EXPECT_EQ(colours, (std::vector<engine::Color>{{0, 1, 0, 1}, {1, 0, 0, 1}}));
  // The pass keeps to the viewport and lifts its clip after.
  ASSERT_EQ(r.clips.size(), 2u);
  // Two clip changes for two canvases mean the clip is set once for the whole pass, not once for
  // each canvas.
  EXPECT_EQ(r.clips[0].w, 1080);
  EXPECT_EQ(r.clips[1].w, -1);
}

TEST_F(UiTest, MissingSpriteDrawsNothingAndIsLoggedOnceWithItsPath) {
  // Forgets warnings already given in this process; if an earlier test had used this one up, the
  // count below would be 0.
  engine::Log::ResetWarnOnce();
  // Starts before Load so that the warning is caught whether loading or drawing raises it.
  storagetest::TraceCapture trace;
  Load(CanvasScene(R"({"name": "Logo", "components": [{"type": "Image", "sprite": "art/not_drawn_yet.png"}]},
                      {"name": "Frame", "components": [{"type": "Image", "sprite": "art/not_drawn_yet.png"}]})"));
  RecordingRenderer r({1080, 1920});
  // Two images over three passes give six chances to warn about the same path.
  for (int i = 0; i < 3; ++i) engine::DrawCanvases(r, {0, 0, 1080, 1920});
  EXPECT_TRUE(r.calls.empty());
  int warnings = 0;
  for (const auto& line : trace.Lines("log"))
    if (line["msg"].get<std::string>().find(dir.File("art/not_drawn_yet.png")) != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace uitest
