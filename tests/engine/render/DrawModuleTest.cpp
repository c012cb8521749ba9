/*
 * Loads small JSON scenes, draws them into an off-screen software renderer and compares single
 * pixels with colours that can be worked out by hand from the camera's scale. The fixture writes
 * three solid pictures, and a test that needs another shape writes it before the first draw that
 * uses it. Two string builders assemble the cameras and most of the sprites, so a case differs
 * from its neighbour in just the field under test. Overlay passes and the record of warnings
 * already given are reached through static calls and outlive a scene, so the tests remove their
 * passes and the warning test clears that record first.
 */
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderFixtures.h"

#include <cmath>

using engine::SoftwareRenderer;
using rendertest::Near;
using rendertest::PixelAt;
using rendertest::RenderTest;
using rendertest::Rgba;

namespace {

// Pixels are mostly compared for exact equality, so the art uses full or zero channels, which come
// through drawing without rounding. Where a blend gives a half value, Near is used instead.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
// The cameras below clear to this.
const Rgba kBackdrop{51, 51, 51, 255};

// A camera at the origin; with size 1 on a 100x200 output, 100 pixels per world unit.
std::string CameraObject(float size = 1, const char* extra = "") {
  // The size is half the height of the view: 200 pixels over 2 units make the 100 pixels per unit.
  // The extra text is pasted straight after the size's number, so it has to begin with a comma, as
  // in `, "cullingMask": 1`.
  return std::string(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.2, 1], "orthographicSize": )") +
         std::to_string(size) + extra + "}]}";
}

// Ten texels at 10 pixels per unit make a sprite one unit wide. With camera size 1 on a 100x200
// output it fills x 0..100 and y 50..150, and since no position is given, two such sprites cover
// each other. Extra fields in the last argument must begin with a comma too.
std::string Sprite(const std::string& name, const std::string& png, const std::string& layer, int order,
                   const std::string& more = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "SpriteRenderer", "sprite": "art/)" + png +
         R"(", "pixelsPerUnit": 10, "sortingLayer": ")" + layer + R"(", "sortingOrder": )" + std::to_string(order) +
         more + "}]}";
}

class DrawModuleTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A failed ASSERT in SetUp keeps the test body from running, so a picture that could not be
    // written is reported here and not as a puzzling wrong colour later.
    ASSERT_TRUE(rendertest::WriteSolidPng(Art("red.png"), 10, 10, kRed));
    ASSERT_TRUE(rendertest::WriteSolidPng(Art("green.png"), 10, 10, kGreen));
    ASSERT_TRUE(rendertest::WriteSolidPng(Art("blue.png"), 10, 10, kBlue));
  }
};

TEST_F(DrawModuleTest, SortingLayerThenOrderThenHierarchyDecideWhatIsOnTop) {
  struct Case {
    const char* name;
    std::string sprites;
    Rgba top;
  };
  // A stands before B in the hierarchy, so B wins when nothing else decides. In the other cases A
  // has to win by its order or layer against that default: order -10 in Foreground still beats
  // order 100 in Default. Together the cases fix the layers from back to front as Background,
  // Default, Foreground, Effects.
  const Case cases[] = {
      {"equal: the later object", Sprite("A", "red.png", "Default", 0) + "," + Sprite("B", "green.png", "Default", 0),
       kGreen},
      {"higher order", Sprite("A", "red.png", "Default", 5) + "," + Sprite("B", "green.png", "Default", 0), kRed},
      {"layer beats order",
       Sprite("A", "red.png", "Foreground", -10) + "," + Sprite("B", "green.png", "Default", 100), kRed},
      {"background under default",
       Sprite("A", "red.png", "Default", -5) + "," + Sprite("B", "green.png", "Background", 50), kRed},
      {"effects over all",
       Sprite("A", "blue.png", "Effects", -1) + "," + Sprite("B", "green.png", "Foreground", 9), kBlue},
  };
  SoftwareRenderer out(100, 200);
  ASSERT_TRUE(out.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScene(R"({"objects": [)" + CameraObject() + "," + c.sprites + "]}");
    draw.DrawFrame(out);
    // The centre lies under both sprites and so shows the winner, while row 5 is above their top
    // edge at row 50.
    EXPECT_EQ(PixelAt(out.surface(), 50, 100), c.top);
    EXPECT_EQ(PixelAt(out.surface(), 5, 5), kBackdrop) << "outside the sprites: the camera's background";
  }
}

TEST_F(DrawModuleTest, ChildrenDrawAfterTheirParentAmongEquals) {
  LoadScene(R"({"objects": [)" + CameraObject() + R"(,
    {"name": "P", "components": [{"type": "SpriteRenderer", "sprite": "art/red.png"}],
     "children": [{"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "art/green.png"}]}]},
    {"name": "Q", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 0]], "sortingOrder": -1}]},
    {"name": "R", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/blue.png"}]}]})");
  // The list runs from back to front. Q comes last in the scene but first here because of its
  // order -1; P and C tie on layer and order, so the parent precedes its child; R is inactive and
  // is left out.
  std::vector<std::string> names;
  for (engine::Drawable* d : engine::DrawModule::CollectDrawables(*engine::Camera::main()))
    names.push_back(d->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Q", "P", "C"}));
}

TEST_F(DrawModuleTest, CullingMaskSkipsLayers) {
  // The mask has one bit per layer: 1 sets bit 0 alone, so layer 0 is collected, while layer 5
  // would need the bit worth 32.
  LoadScene(R"({"objects": [)" + CameraObject(1, R"(, "cullingMask": 1)") + R"(,
    {"name": "Seen", "layer": 0, "components": [{"type": "SpriteRenderer", "sprite": "art/red.png"}]},
    {"name": "Hidden", "layer": 5, "components": [{"type": "SpriteRenderer", "sprite": "art/green.png"}]}]})");
  auto drawn = engine::DrawModule::CollectDrawables(*engine::Camera::main());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->gameObject()->name, "Seen");
}

TEST_F(DrawModuleTest, AMissingTextureIsLoggedOnceAndDrawsNothing) {
  // Which warnings were already given is remembered across tests in the same process. Without the
  // reset, an earlier test that met the same path could swallow the message counted here.
  engine::Log::ResetWarnOnce();
  std::string trace = dir.File("trace.jsonl");
  // The trace is opened before the scene loads, so a message is caught whether it comes at load
  // time or at the first draw.
  ASSERT_TRUE(engine::Trace::Open(trace));
  LoadScene(R"({"objects": [)" + CameraObject() + R"(,
    {"name": "Ghost", "components": [{"type": "SpriteRenderer", "sprite": "art/nowhere.png"}]},
    {"name": "Rope", "components": [{"type": "LineRenderer", "positions": [[-1, 0], [1, 0]], "startWidth": 1,
      "endWidth": 1, "texture": "art/nowhere.png"}]},
    {"name": "Dust", "components": [{"type": "ParticleSystem", "sprite": "art/nowhere.png", "count": 5}]}]})");
  // This file exists but cannot be decoded, which is a different failure from a path with no file.
  // It gets its own path so that the two messages can be counted apart.
  testsupport::WriteFile(Art("broken.png"), "not a picture");
  engine.activeScene()->Find("Ghost")->AddComponent<engine::SpriteRenderer>()->sprite = {"art/broken.png"};

  SoftwareRenderer out(100, 200);
  // The draw module is handed a pointer to a local renderer and Frames draws through it. It is
  // taken back before the function ends, so no later frame can reach a renderer that is gone.
  draw.SetRenderer(&out);
  Frames(3);
  draw.SetRenderer(nullptr);
  SoftwareRenderer second(100, 200);  // another renderer: still no second message
  draw.DrawFrame(second);
  // Closing comes before reading, so that the lines still buffered are in the file when it is
  // parsed.
  engine::Trace::Close();

  int missing = 0, broken = 0;
  for (const auto& line : testsupport::ReadJsonLines(trace)) {
    if (line["ev"] != "log") continue;
    std::string msg = line["msg"];
    if (msg.find("art/nowhere.png") != std::string::npos) ++missing;
    if (msg.find("art/broken.png") != std::string::npos) ++broken;
  }
  // A sprite, a line and a particle system share the missing path and are drawn over three frames
  // and then on a second renderer, yet one message is expected: the warning belongs to the path,
  // not to the user, the frame or the renderer.
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(broken, 1);
  EXPECT_EQ(PixelAt(out.surface(), 50, 100), kBackdrop);
  EXPECT_EQ(PixelAt(second.surface(), 50, 100), kBackdrop);
}

TEST_F(DrawModuleTest, LetterboxBarsAreBlackAndOverlayPassesDrawInOrder) {
  LoadScene(R"({"objects": [)" + CameraObject() + "," + Sprite("A", "red.png", "Default", 0) + "]}");
  std::vector<int> ran;
  engine::PixelRect seen;
  // The pass numbered 20 is registered before the one numbered 10, so the order they run in can
  // come from the number and not from the registration.
  int late = engine::DrawModule::AddOverlayPass(20, [&](engine::Renderer& r, const engine::PixelRect& vp) {
    ran.push_back(20);
    r.FillRect({vp.x, vp.y, 10, 10}, {0, 0, 1, 1});
  });
  int early = engine::DrawModule::AddOverlayPass(10, [&](engine::Renderer& r, const engine::PixelRect& vp) {
    ran.push_back(10);
    seen = vp;
    r.FillRect({vp.x, vp.y, 20, 20}, {0, 1, 0, 1});
    r.FillRect({0, 0, 1000, 1000}, {1, 1, 1, 0.5f});  // clipped to the viewport
  });
  SoftwareRenderer square(400, 400);  // 1:1 is wider than 3:4: bars left and right
  draw.DrawFrame(square);
  // The passes hold references to locals of this test and stay registered until removed. Left in
  // place, the next DrawFrame of another test would call them with dangling references.
  engine::DrawModule::RemoveOverlayPass(late);
  engine::DrawModule::RemoveOverlayPass(early);

  EXPECT_EQ(ran, (std::vector<int>{10, 20}));
  // The widest viewport is 3:4, so a height of 400 allows a width of 300, and the 100 pixels left
  // over are split into two bars of 50.
  EXPECT_EQ(seen, (engine::PixelRect{50, 0, 300, 400}));
  // This also proves the clipping: the half-white rectangle starts at x 0, and without the clip it
  // would turn the bar grey.
  EXPECT_EQ(PixelAt(square.surface(), 10, 200), (Rgba{0, 0, 0, 255})) << "left bar";
  EXPECT_EQ(PixelAt(square.surface(), 390, 200), (Rgba{0, 0, 0, 255})) << "right bar";
  EXPECT_EQ(PixelAt(square.surface(), 55, 5), kBlue) << "the later pass on top";
  // Pixel (65, 15) is inside the 20-pixel green square but outside the 10-pixel blue one. Half
  // white over (0, 255, 0) gives about (128, 255, 128); the comparison is loose because half of
  // 255 can round either way.
  EXPECT_TRUE(Near(PixelAt(square.surface(), 65, 15), {128, 255, 128, 255})) << "the earlier pass, veiled";
  // Red sprite under the half-white veil.
  EXPECT_TRUE(Near(PixelAt(square.surface(), 200, 200), {255, 128, 128, 255})) << PixelAt(square.surface(), 200, 200);
}

TEST_F(DrawModuleTest, TiledSpritesRepeatFromTheirBottomLeftCorner) {
  // Left half red, right half blue: which half shows tells where each tile starts.
  ASSERT_TRUE(rendertest::WritePng(Art("halves.png"), 10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; }));
  // Camera size 2 shows 4 units on 200 pixels, so a unit is 50 pixels here, and the ten-texel
  // picture at 10 pixels per unit gives tiles one unit wide.
  LoadScene(R"({"objects": [)" + CameraObject(2) + R"(,
    {"name": "Track", "components": [{"type": "SpriteRenderer", "sprite": "art/halves.png", "pixelsPerUnit": 10,
      "drawMode": "Tiled", "size": [1.5, 0.5]}]}]})");
  // Size 1.5 x 0.5 around the centre: one whole tile from x = -0.75, then half a tile.
  SoftwareRenderer out(100, 200);
  draw.DrawFrame(out);
  // Turns world coordinates into output pixels: the origin is at (50, 100), and y is subtracted
  // because rows count downward. The point (-0.6, 0) becomes pixel (20, 100).
  auto at = [&](float wx, float wy) { return PixelAt(out.surface(), int(50 + wx * 50), int(100 - wy * 50)); };
  // The first tile starts at -0.75, so -0.6 is 0.15 into it and red, and -0.1 is 0.65 into it and
  // blue. The second starts at 0.25, which puts 0.4 and 0.6 both in its red half.
  EXPECT_EQ(at(-0.6f, 0), kRed);
  EXPECT_EQ(at(-0.1f, 0), kBlue);
  EXPECT_EQ(at(0.4f, 0), kRed) << "the cut tile keeps its left part";
  EXPECT_EQ(at(0.6f, 0.2f), kRed);
  EXPECT_EQ(at(0.2f, 0.3f), kBackdrop) << "rows are cut at the size's top";
}

TEST_F(DrawModuleTest, TheOutlineFollowsTheSpritesAlphaShape) {
  // A disc of radius 16 texels in a 40x40 texture; ppu 40 and camera size 1 on 200 pixels
  // high: 2.5 pixels per texel.
  ASSERT_TRUE(rendertest::WritePng(Art("disc.png"), 40, 40, [](int x, int y) {
    // Half a texel is added so that the distance is measured from the texel's centre to the middle
    // of the picture at 20.
    float dx = float(x) + 0.5f - 20, dy = float(y) + 0.5f - 20;
    return dx * dx + dy * dy <= 16 * 16 ? kGreen : Rgba{0, 0, 0, 0};
  }));
  LoadScene(R"({"objects": [)" + CameraObject() + R"(,
    {"name": "Post", "components": [{"type": "SpriteRenderer", "sprite": "art/disc.png", "pixelsPerUnit": 40,
      "outline": true, "outlineSize": 6, "outlineColor": [1, 0, 0, 1]}]}]})");
  SoftwareRenderer out(100, 200);
  auto* sr = engine.activeScene()->Find("Post")->GetComponent<engine::SpriteRenderer>();
  struct Probe {
    float texelsFromCentre;
    bool diagonal;  // else straight up
    Rgba expected;
  };
  // The disc ends at 16 texels and its outline at 16 + 6 = 22, so 8 is inside, 19 in the ring and
  // 26 beyond. On the diagonal, 26 texels are about 18.4 along each axis, which is still within
  // the 40x40 picture: an outline that followed the quad and not the alpha would fail there.
  const Probe probes[] = {
      {8, false, kGreen}, {19, false, kRed}, {19, true, kRed}, {26, false, kBackdrop}, {26, true, kBackdrop}};
  draw.DrawFrame(out);
  for (const Probe& p : probes) {
    // On the diagonal the distance is split evenly between both axes. For 19 texels, d is 47.5
    // pixels and s about 33.6, which probes pixel (83, 66).
    float d = p.texelsFromCentre * 2.5f, s = p.diagonal ? d / std::sqrt(2.0f) : 0;
    int x = int(50 + s), y = int(100 - (p.diagonal ? s : d));
    EXPECT_EQ(PixelAt(out.surface(), x, y), p.expected) << p.texelsFromCentre << (p.diagonal ? " diagonal" : " up");
  }
  // The property is changed on the live component without reloading the scene, so the next draw
  // has to read the new value. The pixel checked afterwards, 19 texels to the right, lies in what
  // was the ring.
  sr->SetFloat("_OutlineSize", 0);  // the arm let go: no outline
  draw.DrawFrame(out);
  EXPECT_EQ(PixelAt(out.surface(), int(50 + 19 * 2.5f), 100), kBackdrop);
}

TEST_F(DrawModuleTest, ATiledSpritesOutlineFramesItsArea) {
  // A wall 1 x 0.5 units of 10-texel tiles at ppu 20 (camera size 1 on 200 pixels: 100 pixels a
  // unit, 5 a texel); an outline of 4 texels is a 20-pixel frame outside the wall.
  ASSERT_TRUE(rendertest::WritePng(Art("brick.png"), 10, 10, [](int, int) { return kBlue; }));
  // A tile is 10 / 20 = 0.5 units, or 50 pixels, so two stand side by side and meet at x 100. The
  // blue expected at the centre therefore also shows that the seam between tiles gets no outline
  // of its own.
  LoadScene(R"({"objects": [)" + CameraObject() + R"(,
    {"name": "Wall", "components": [{"type": "SpriteRenderer", "sprite": "art/brick.png", "pixelsPerUnit": 20,
      "drawMode": "Tiled", "size": [1, 0.5], "outline": true, "outlineSize": 4, "outlineColor": [1, 0, 0, 1]}]}]})");
  SoftwareRenderer out(200, 200);
  draw.DrawFrame(out);
  // The wall spans x 50..150 and y 75..125; its frame the 20 pixels around.
  EXPECT_EQ(PixelAt(out.surface(), 100, 100), kBlue);
  // With 20 pixels around the wall, the frame covers rows 55..75 above it and 125..145 below, and
  // columns 30..50 on the left. Row 50 is already past it.
  EXPECT_EQ(PixelAt(out.surface(), 100, 65), kRed) << "above";
  EXPECT_EQ(PixelAt(out.surface(), 100, 135), kRed) << "below";
  EXPECT_EQ(PixelAt(out.surface(), 40, 100), kRed) << "left";
  EXPECT_EQ(PixelAt(out.surface(), 100, 50), kBackdrop) << "beyond the frame";
  engine.activeScene()->Find("Wall")->GetComponent<engine::SpriteRenderer>()->SetFloat("_OutlineSize", 0);
  draw.DrawFrame(out);
  EXPECT_EQ(PixelAt(out.surface(), 100, 65), kBackdrop);
}

TEST_F(DrawModuleTest, ASoftOutlineIsALightThatFadesOutwardToNothing) {
  // The disc of radius 16 texels (2.5 pixels each) and the tiled wall (5 pixels a texel, top edge
  // at y 75), each with a soft outline of size 3: light that reaches 9 texels out.
  ASSERT_TRUE(rendertest::WritePng(Art("disc.png"), 40, 40, [](int x, int y) {
    float dx = float(x) + 0.5f - 20, dy = float(y) + 0.5f - 20;
    return dx * dx + dy * dy <= 16 * 16 ? kGreen : Rgba{0, 0, 0, 0};
  }));
  ASSERT_TRUE(rendertest::WritePng(Art("brick.png"), 10, 10, [](int, int) { return kBlue; }));
  struct Case {
    const char* object;
    int x, edgeY;     // a column through the middle and the shape's top edge there, in pixels
    float pixelsPerTexel;
  };
  // The top edges follow from the scale of 100 pixels per unit around row 100: the disc's radius
  // is 16 * 2.5 = 40 pixels, so its edge is at 60; the wall's half height is 25 pixels, so its
  // edge is at 75.
  const Case cases[] = {
      {R"({"name": "Post", "components": [{"type": "SpriteRenderer", "sprite": "art/disc.png", "pixelsPerUnit": 40,
          "outline": true, "outlineSoft": true, "outlineSize": 3, "outlineColor": [1, 0, 0, 1]}]})", 100, 60, 2.5f},
      {R"({"name": "Post", "components": [{"type": "SpriteRenderer", "sprite": "art/brick.png", "pixelsPerUnit": 20,
          "drawMode": "Tiled", "size": [1, 0.5], "outline": true, "outlineSoft": true, "outlineSize": 3,
          "outlineColor": [1, 0, 0, 1]}]})", 100, 75, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    LoadScene(R"({"objects": [)" + CameraObject() + "," + c.object + "]}");
    SoftwareRenderer out(200, 200);
    draw.DrawFrame(out);
    // Reads the red channel a number of texels above the edge. Red tells the light apart from both
    // other colours: the shapes have none and the backdrop has 51, so a probe that slipped onto
    // the shape would read 0.
    auto red = [&](float texelsOut) {
      return PixelAt(out.surface(), c.x, c.edgeY - int(texelsOut * c.pixelsPerTexel)).r;
    };
    const int near = red(0.5f), middle = red(4), far = red(7.5f);
    EXPECT_GT(near, middle);
    EXPECT_GT(middle, far);
    EXPECT_GT(far, kBackdrop.r) << "the light reaches three times the size";
    // Ten texels are just past the reach of 3 * 3 = 9, and here the colour has to equal the
    // backdrop exactly, with no faint remainder of light.
    EXPECT_EQ(PixelAt(out.surface(), c.x, c.edgeY - int(10 * c.pixelsPerTexel)), kBackdrop);
    EXPECT_LT(near, 255) << "soft: never a solid rim";
  }
}

TEST_F(DrawModuleTest, FlipsMirrorTheSpriteInPlace) {
  ASSERT_TRUE(rendertest::WritePng(Art("halves.png"), 10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; }));
  LoadScene(R"({"objects": [)" + CameraObject() + "," + Sprite("A", "halves.png", "Default", 0, R"(, "flipX": true)") +
            "]}");
  SoftwareRenderer out(100, 200);
  draw.DrawFrame(out);
  // The sprite spans the full width of the output, so these columns lie 20 pixels either side of
  // its middle. Unflipped they would be red and blue.
  EXPECT_EQ(PixelAt(out.surface(), 30, 100), kBlue);
  EXPECT_EQ(PixelAt(out.surface(), 70, 100), kRed);
}

TEST_F(DrawModuleTest, ATextureOffsetScrollsThePictureAndWrapsIt) {
  ASSERT_TRUE(rendertest::WritePng(Art("sides.png"), 10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; }));
  ASSERT_TRUE(rendertest::WritePng(Art("rows.png"), 10, 10, [](int, int y) { return y < 5 ? kRed : kBlue; }));
  struct Case {
    const char* png;
    engine::Vec2 offset;
    bool flipX;
    std::vector<std::pair<int, int>> redAt, blueAt;  // output pixels
  };
  // The offset is added to the picture coordinate and the whole part dropped. With -2.25, column
  // 50 reads 0.5 - 2.25 = -1.75, which wraps to 0.25 and is red. A flip mirrors first and then
  // adds: column 5 with 0.125 reads 0.95 + 0.125 = 1.075, which wraps to 0.075, red again.
  const Case cases[] = {
      {"sides.png", {0.5f, 0}, false, {{75, 100}}, {{25, 100}}},
      {"sides.png", {-2.25f, 0}, false, {{50, 100}}, {{5, 100}, {80, 100}}},
      {"sides.png", {0.125f, 0}, true, {{5, 100}, {80, 100}}, {{40, 100}}},
      // y up: the lowest quarter shows the bottom half's top, then the top half, then the bottom again.
      {"rows.png", {0, 0.25f}, false, {{50, 110}}, {{50, 140}, {50, 70}}},
  };
  for (const Case& c : cases) {
    LoadScene(R"({"objects": [)" + CameraObject() + "," + Sprite("A", c.png, "Default", 0) + "]}");
    auto* sr = engine.activeScene()->Find("A")->GetComponent<engine::SpriteRenderer>();
    sr->SetTextureOffset("_MainTex", c.offset);
    sr->flipX = c.flipX;
    SoftwareRenderer out(100, 200);
    draw.DrawFrame(out);
    auto where = [&](int x, int y) {
      return std::string(c.png) + " offset " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y) +
             (c.flipX ? " flipped" : "") + " at " + std::to_string(x) + ", " + std::to_string(y);
    };
    for (auto [x, y] : c.redAt) EXPECT_EQ(PixelAt(out.surface(), x, y), kRed) << where(x, y);
    for (auto [x, y] : c.blueAt) EXPECT_EQ(PixelAt(out.surface(), x, y), kBlue) << where(x, y);
  }
}

TEST_F(DrawModuleTest, ACloseUpCameraDrawsIntoATextureThatAPassCanShow) {
  // The close-up shows one unit on 40 pixels, and the loot is 10 / 20 = 0.5 units wide, so it
  // covers pixels 10..30 of the picture. The main camera sees half a unit to each side of x 0, far
  // from the loot at x 10.
  LoadScene(R"({"objects": [)" + CameraObject() + R"(,
    {"name": "Win Cam", "position": [10, 0, -10], "components": [{"type": "Camera", "orthographicSize": 0.5,
      "targetWidth": 40, "targetHeight": 40, "backgroundColor": [0, 0, 1, 1]}]},
    {"name": "Loot", "position": [10, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/red.png",
      "pixelsPerUnit": 20}]}]})");
  auto* closeUp = engine.activeScene()->Find("Win Cam")->GetComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main()->gameObject()->name, "Camera") << "a close-up camera is never the main one";

  // Declared outside the pass so that the texture stays alive after the frame and its width can be
  // checked.
  std::shared_ptr<engine::Texture> shown;
  int pass = engine::DrawModule::AddOverlayPass(0, [&](engine::Renderer& r, const engine::PixelRect&) {
    shown = draw.CameraTexture(*closeUp, r);
    if (!shown) return;
    // The corners are output pixels with y down, going round the square, so the picture lands
    // unscaled in the top left corner and its pixels can be probed by their own coordinates.
    const engine::Vec2 c[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    engine::GeometryBatch batch(r);
    batch.AddQuad(shown.get(), c, engine::Color::White());
  });
  SoftwareRenderer out(100, 200);
  draw.DrawFrame(out);
  engine::DrawModule::RemoveOverlayPass(pass);

  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 40);
  // The loot is half a unit wide: the middle of the picture, with the blue backdrop around it.
  EXPECT_EQ(PixelAt(out.surface(), 20, 20), kRed);
  EXPECT_EQ(PixelAt(out.surface(), 2, 2), kBlue);
  EXPECT_EQ(PixelAt(out.surface(), 50, 100), kBackdrop) << "the main camera does not see the loot";

  engine::Camera* main = engine::Camera::main();
  EXPECT_FALSE(draw.CameraTexture(*main, out)) << "the main camera draws to the screen";
  // Destroying takes effect once a frame has run. The pass that refers to this camera was removed
  // before, so the last draw does not touch the dead object.
  engine.Destroy(closeUp->gameObject());
  Frames(1);
  draw.DrawFrame(out);  // forgets the picture of the camera that is gone; nothing breaks
}

}  // namespace

namespace {

// A close-up whose backdrop is see-through shows the screen under its picture; an opaque one
// covers it, and a picture drawn again over last frame's leaves nothing of it behind.
TEST_F(DrawModuleTest, ACloseUpsBackdropAlphaDecidesWhetherThePassShowsThrough) {
  struct Case {
    const char* backdrop;
    Rgba corner;
  };
  for (const Case& c : {Case{"[0, 0, 1, 1]", kBlue}, Case{"[0, 0, 1, 0]", kBackdrop}}) {
    LoadScene(R"({"objects": [)" + CameraObject() + R"(,
      {"name": "Stage Cam", "position": [10, 0, -10], "components": [{"type": "Camera", "orthographicSize": 0.5,
        "targetWidth": 40, "targetHeight": 40, "backgroundColor": )" + c.backdrop + R"(}]},
      {"name": "Thief", "position": [10, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/red.png",
        "pixelsPerUnit": 20}]}]})");
    auto* stage = engine.activeScene()->Find("Stage Cam")->GetComponent<engine::Camera>();
    int pass = engine::DrawModule::AddOverlayPass(0, [&](engine::Renderer& r, const engine::PixelRect&) {
      // The batch receives a bare pointer, so this owner is declared before it and, being
      // destroyed in reverse order, outlives it.
      std::shared_ptr<engine::Texture> shown = draw.CameraTexture(*stage, r);
      if (!shown) return;
      const engine::Vec2 q[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
      engine::GeometryBatch batch(r);
      batch.AddQuad(shown.get(), q, engine::Color::White());
    });
    SoftwareRenderer out(100, 200);
    draw.DrawFrame(out);
    // The close-up reaches half a unit to each side of x 10, so at x 12 the thief is well outside.
    // The second draw must then replace the red middle with the backdrop, even when that backdrop
    // has alpha 0 and blending it over the old picture would change nothing.
    engine.activeScene()->Find("Thief")->transform().localPosition = {12, 0, 0};  // out of the picture
    draw.DrawFrame(out);
    // The pass refers to this round's camera, and the next round loads a new scene, so it is
    // removed within the loop.
    engine::DrawModule::RemoveOverlayPass(pass);
    EXPECT_EQ(PixelAt(out.surface(), 2, 2), c.corner) << c.backdrop;
    EXPECT_EQ(PixelAt(out.surface(), 20, 20), c.corner) << c.backdrop << ": last frame's thief is gone";
  }
}

}  // namespace
