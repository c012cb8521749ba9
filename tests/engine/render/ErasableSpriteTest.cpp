// The erasable sprite on small pictures made on the spot: 20x20 texels at 10 texels per unit, so
// the picture covers x and y from -1 to 1 and texel (x, y) has its centre at
// (-0.95 + 0.1 x, 0.95 - 0.1 y). Wiping runs without a renderer, as in a headless game.
#include "engine/render/ErasableSprite.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using engine::ErasableSprite;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using rendertest::Rgba;

namespace {

constexpr int kSide = 20;
constexpr float kPpu = 10;

// Holds for a cover at the origin without scale or turn; the test of the scaled, turned sprite has
// to transform the result itself.
Vec2 TexelCentre(int x, int y) { return {-0.95f + 0.1f * static_cast<float>(x), 0.95f - 0.1f * static_cast<float>(y)}; }

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is taken to that end. For a = (0, 0), b = (2, 0) and p = (3, 1), t is 1.5, clamped
// to 1, and the distance is that to (2, 0). When a equals b, t stays 0, which avoids a division by
// zero and measures to the point.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).Length();
}

float DistanceToPath(Vec2 p, const std::vector<Vec2>& path) {
  // Starting from the first point as a segment of no length makes a path of one point work. The
  // path must not be empty.
  float d = DistanceToSegment(p, path[0], path[0]);
  for (size_t i = 1; i < path.size(); ++i) d = std::min(d, DistanceToSegment(p, path[i - 1], path[i]));
  return d;
}

// Counts from the alpha values alone, as an independent check on the count the sprite keeps while
// it is wiped.
int Recount(ErasableSprite& s) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += s.AlphaAt(x, y) > ErasableSprite::kOpaqueAbove;
  return n;
}

// An engine with a camera and no draw module: the headless game.
class ErasableSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets directory is set before any sprite asks for a picture, because the covers name
    // theirs relative to it.
    e.assetsDir = dir.path();
    std::filesystem::create_directories(dir.File("art"));
    ASSERT_TRUE(rendertest::WriteSolidPng(dir.File("art/cover.png"), kSide, kSide, {120, 100, 80, 255}));
    GameObject* cam = e.CreateGameObject("Main Camera");
    // Touch converts through the main camera, which is found by this tag.
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  }

  // The defaults give a hard brush of 2.7 texels. The fields are set before the test's first wipe
  // or count, which is when they matter.
  ErasableSprite* Cover(const std::string& art = "art/cover.png", float softness = 0, float radius = 0.27f) {
    GameObject* g = e.CreateGameObject("Cover");
    auto* s = g->AddComponent<ErasableSprite>();
    s->sprite = {art};
    s->pixelsPerUnit = kPpu;
    s->brushRadius = radius;
    s->brushSoftness = softness;
    return s;
  }

  void Frame() { e.Frame(1.0 / 60); }
  void Touch(engine::TouchAction a, Vec2 world) {
    // The input takes screen points, so the world point goes through the camera first. The event
    // is just queued here; the frame that follows lets the game see it.
    e.input().Queue(0, a, engine::Camera::main()->WorldToScreenPoint(Vec3{world}).xy());
    Frame();
  }
  // Down at the first point, one frame at each later one, then up at the last.
  void Swipe(const std::vector<Vec2>& points) {
    Touch(engine::TouchAction::Down, points.front());
    for (size_t i = 1; i < points.size(); ++i) Touch(engine::TouchAction::Move, points[i]);
    Touch(engine::TouchAction::Up, points.back());
    Frame();
  }

  // Declared before the engine and so destroyed after it: the directory is there for as long as
  // the engine is.
  testsupport::TempDir dir;
  engine::Engine e;
};

TEST_F(ErasableSpriteTest, AHardBrushClearsTheTexelsWithinItsRadiusOfThePath) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;
  };
  const Case cases[] = {
      {"a dab in the middle", {{0, 0}}},
      {"a stroke across", {{-1.5f, 0.1f}, {1.5f, 0.1f}}},
      {"a diagonal", {{-0.9f, -0.8f}, {0.7f, 0.9f}}},
      {"an L-shaped path", {{-0.6f, 0.7f}, {-0.6f, -0.6f}, {0.8f, -0.6f}}},
      {"from outside over the edge", {{1.6f, 1.6f}, {0.6f, 0.4f}}},
      {"wholly outside", {{-1.8f, -1.8f}, {1.8f, -1.6f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErasableSprite* s = Cover();
    ASSERT_EQ(s->InitialOpaqueCount(), kSide * kSide);
    // A dab on the first point covers the paths of a single point, for which the loop below does
    // nothing.
    s->EraseLine(c.path[0], c.path[0]);
    for (size_t i = 1; i < c.path.size(); ++i) s->EraseLine(c.path[i - 1], c.path[i]);
    int cleared = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        float d = DistanceToPath(TexelCentre(x, y), c.path);
        // Rounding decides on the rim. A texel skipped here is not added to the cleared ones
        // either, so the exact count after the loop needs paths that leave no texel centre on the
        // rim.
        if (std::fabs(d - s->brushRadius) < 1e-3f) continue;  // on the rim: either way
        bool under = d < s->brushRadius;
        cleared += under;
        EXPECT_EQ(s->AlphaAt(x, y), under ? 0 : 255) << "texel " << x << ", " << y;
      }
    EXPECT_EQ(s->CurrentOpaqueCount(), kSide * kSide - cleared);
    EXPECT_EQ(s->InitialOpaqueCount(), kSide * kSide);
    e.Destroy(s->gameObject());
  }
}

TEST_F(ErasableSpriteTest, TheSoftRimFadesFromClearedToUntouched) {
  ErasableSprite* s = Cover("art/cover.png", 0.5f, 0.6f);
  // The dab is centred on the corner texel, so texel x of the top row is 0.1 x away. With radius
  // 0.6 and softness 0.5 the core ends at 0.3: texels 0 to 3 are cleared, 4 and 5 are in the rim,
  // and from 6 on nothing changes.
  s->EraseLine({-0.95f, 0.95f}, {-0.95f, 0.95f});  // on texel (0, 0)
  // Below any alpha, so that the first texel passes the comparison.
  int last = -1;
  for (int x = 0; x < kSide; ++x) {
    float d = 0.1f * static_cast<float>(x);
    int a = s->AlphaAt(x, 0);
    if (d <= 0.3f) EXPECT_EQ(a, 0) << "inside the hard core, at " << d;
    else if (d >= 0.6f) EXPECT_EQ(a, 255) << "beyond the brush, at " << d;
    else EXPECT_TRUE(a > 0 && a < 255) << "in the rim, at " << d << ": " << a;
    EXPECT_GE(a, last) << "never more cleared further out";
    last = a;
  }
}

TEST_F(ErasableSpriteTest, AFastSwipeLeavesNoGapsAndHoldingStillDigsNoDeeper) {
  // The finger jumps 0.8 units a frame, almost three brush widths; then it rests at the end.
  ErasableSprite* bySwipe = Cover("art/cover.png", 0.4f);
  const std::vector<Vec2> jumps{{-0.9f, -0.2f}, {-0.1f, -0.2f}, {0.7f, -0.2f}};
  Touch(engine::TouchAction::Down, jumps[0]);
  Touch(engine::TouchAction::Move, jumps[1]);
  Touch(engine::TouchAction::Move, jumps[2]);
  // Thirty frames with the finger at rest: if each one wiped again, the soft rim around the last
  // point would sink lower than a single stroke leaves it.
  for (int i = 0; i < 30; ++i) Frame();
  Touch(engine::TouchAction::Up, jumps[2]);
  Frame();

  // Created after the finger is up, so that the touches above wipe just the first sprite.
  ErasableSprite* oneStroke = Cover("art/cover.png", 0.4f);
  // The three touch points lie on one line, so a single stroke from first to last covers the same
  // path.
  oneStroke->EraseLine(jumps.front(), jumps.back());

  int rimTexels = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      int a = bySwipe->AlphaAt(x, y), b = oneStroke->AlphaAt(x, y);
      // One step of alpha is allowed for rounding, as the swipe is made of several segments.
      EXPECT_LE(std::abs(a - b), 1) << "texel " << x << ", " << y;
      rimTexels += b > 0 && b < 255;
    }
  // Without any rim texel the comparison above would say nothing about soft edges.
  EXPECT_GT(rimTexels, 0) << "the rim is still soft";
  EXPECT_EQ(bySwipe->CurrentOpaqueCount(), Recount(*bySwipe));
  // The rows 0.05 and 0.15 to either side of the path make four, and 16 columns lie between its
  // ends: 64 texels, a little over the 60 asked for.
  EXPECT_LT(bySwipe->CurrentOpaqueCount(), kSide * kSide - 60) << "a band four texels high";
}

TEST_F(ErasableSpriteTest, TheCountStaysEqualToARecountThroughOverlappingSoftStrokes) {
  // Alpha falls from 255 at the left to 0 at the right, so some texels start see-through and
  // soft strokes take the rest below the threshold in several steps.
  ASSERT_TRUE(rendertest::WritePng(dir.File("art/fade.png"), kSide, kSide,
                                   [](int x, int) { return Rgba{200, 200, 200, 255 - x * 255 / (kSide - 1)}; }));
  ErasableSprite* s = Cover("art/fade.png", 0.8f, 0.35f);
  EXPECT_EQ(s->InitialOpaqueCount(), Recount(*s));
  // Column 9 has alpha 255 - 120 = 135 and column 10 has 255 - 134 = 121, so the threshold must
  // fall between them for ten columns of 20 to count.
  EXPECT_EQ(s->InitialOpaqueCount(), 10 * kSide) << "the left half is opaque";
  // A fixed seed repeats the same strokes on each run with the same library, so a failing stroke
  // number can be found again.
  std::srand(5);
  // Gives -1.2 to 1.19, a little past the picture's edge at 1, so some strokes start or end
  // outside it.
  auto coord = [] { return static_cast<float>(std::rand() % 240 - 120) / 100.0f; };
  for (int i = 0; i < 60; ++i) {
    Vec2 a{coord(), coord()}, b{coord(), coord()};
    s->EraseLine(a, b);
    // Stops at the first difference, because a wrong count would carry over into the strokes after
    // it.
    ASSERT_EQ(s->CurrentOpaqueCount(), Recount(*s)) << "after stroke " << i;
  }
  EXPECT_LT(s->CurrentOpaqueCount(), s->InitialOpaqueCount());
}

TEST_F(ErasableSpriteTest, TheBrushKeepsItsWorldSizeOnAScaledTurnedSprite) {
  ErasableSprite* s = Cover();
  s->transform().localScale = {2, 2, 1};
  s->transform().localRotation = 90;
  // The picture now spans -2..2; texel (x, y) lies at its local centre turned a quarter left.
  s->EraseLine({0.5f, 0.5f}, {0.5f, 0.5f});
  int cleared = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      Vec2 l = TexelCentre(x, y) * 2;
      // A quarter turn to the left takes (x, y) to (-y, x). Texel (0, 0) is at (-0.95, 0.95),
      // scaled to (-1.9, 1.9) and turned to (-1.9, -1.9).
      Vec2 w{-l.y, l.x};
      float d = (w - Vec2{0.5f, 0.5f}).Length();
      if (std::fabs(d - s->brushRadius) < 1e-3f) continue;
      cleared += d < s->brushRadius;
      EXPECT_EQ(s->AlphaAt(x, y) == 0, d < s->brushRadius) << "texel " << x << ", " << y;
    }
  // Guards against a loop that passes because no texel was under the brush. Centres are 0.2 apart
  // here, so the brush of 0.27 takes five: the one at its centre and its four direct neighbours.
  EXPECT_GT(cleared, 0);
}

TEST_F(ErasableSpriteTest, OnlyAHeldFingerOnAnEnabledSpriteWipes) {
  ErasableSprite* s = Cover();
  const int full = kSide * kSide;
  Frame();
  EXPECT_EQ(s->CurrentOpaqueCount(), full) << "no touch";

  s->SetEnabled(false);
  Swipe({{-0.5f, 0}, {0.5f, 0}});
  EXPECT_EQ(s->CurrentOpaqueCount(), full) << "disabled";
  s->SetEnabled(true);

  // The hook is replaced for the press alone and cleared before the finger moves, so what follows
  // shows that the whole press is refused by where it began. It is also shared outside this test,
  // so it must not stay set.
  engine::GetPointerHooks().overUI = [](Vec2) { return true; };
  Touch(engine::TouchAction::Down, {0, 0});
  engine::GetPointerHooks().overUI = nullptr;
  Touch(engine::TouchAction::Move, {0.5f, 0.5f});
  Touch(engine::TouchAction::Up, {0.5f, 0.5f});
  Frame();
  EXPECT_EQ(s->CurrentOpaqueCount(), full) << "a press that began on the UI";

  // The same swipe that did nothing on the disabled sprite now wipes, which shows that the checks
  // above did not pass for want of a working touch.
  Swipe({{-0.5f, 0}, {0.5f, 0}});
  EXPECT_LT(s->CurrentOpaqueCount(), full);
  EXPECT_EQ(s->CurrentOpaqueCount(), Recount(*s));
}

TEST_F(ErasableSpriteTest, AMissingPictureHasNothingToWipe) {
  ErasableSprite* s = Cover("art/none.png");
  // Both a direct stroke and a swipe must cope with a picture of no size. The initial count stays
  // 0, so a share worked out from it needs a check for zero.
  s->EraseLine({0, 0}, {1, 1});
  Swipe({{0, 0}, {0.5f, 0}});
  EXPECT_EQ(s->InitialOpaqueCount(), 0);
  EXPECT_EQ(s->CurrentOpaqueCount(), 0);
  EXPECT_EQ(s->width(), 0);
}

TEST_F(ErasableSpriteTest, RestorePutsThePictureBack) {
  ErasableSprite* s = Cover();
  s->EraseLine({-1, 0}, {1, 0});
  ASSERT_LT(s->CurrentOpaqueCount(), kSide * kSide);
  s->Restore();
  EXPECT_EQ(s->CurrentOpaqueCount(), kSide * kSide);
  // This texel's centre is 0.05 from the stroke, so it had been wiped before.
  EXPECT_EQ(s->AlphaAt(10, 10), 255);
}

// ---- drawing ---------------------------------------------------------------------------------------

// Counts the pictures it is given; draws nothing.
class CountingRenderer final : public engine::Renderer {
 public:
  // Textures made here point back to this renderer as their owner, and the fixture's draw module
  // outlives it, so they are released before it goes.
  ~CountingRenderer() override { ReleaseTextures(); }
  int uploads = 0;
  engine::Vec2 OutputSize() const override { return {100, 200}; }
  void BeginFrame(engine::Color) override {}
  // Takes just the size from the surface; the pixels are not needed to count uploads.
  std::shared_ptr<engine::Texture> CreateTexture(SDL_Surface* rgba) override {
    ++uploads;
    auto t = std::make_shared<engine::Texture>();
    t->width = rgba->w;
    t->height = rgba->h;
    t->owner = this;
    return t;
  }
  void DrawGeometry(const engine::Texture*, std::span<const engine::RenderVertex>, std::span<const int>) override {}
  void SetClip(const engine::PixelRect*) override {}
  void EndFrame() override {}
};

class ErasableSpriteDrawTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // White, so that the tint alone decides the colour: multiplied by (0, 1, 0) it comes out as
    // pure green.
    ASSERT_TRUE(rendertest::WriteSolidPng(Art("cover.png"), kSide, kSide, {255, 255, 255, 255}));
    // Size 1 on a 100x200 output: 100 pixels per unit, the picture covers pixels 0..99 x 50..149.
    LoadScene(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1], "orthographicSize": 1}]},
      {"name": "Cover", "components": [{"type": "ErasableSprite", "sprite": "art/cover.png", "pixelsPerUnit": 20,
        "color": [0, 1, 0, 1], "brushRadius": 0.2, "brushSoftness": 0, "sortingOrder": 3}]}]})");
    cover = engine.FindObjectOfType<ErasableSprite>();
    ASSERT_NE(cover, nullptr);
  }
  ErasableSprite* cover = nullptr;
};

TEST_F(ErasableSpriteDrawTest, TheWipedPlaceShowsWhatLiesBehindInAScreenshot) {
  engine::SoftwareRenderer out(100, 200);
  ASSERT_TRUE(out.ok());
  draw.DrawFrame(out);
  EXPECT_EQ(rendertest::PixelAt(out.surface(), 50, 100), (Rgba{0, 255, 0, 255})) << "tinted by its colour";

  // The brush of 0.2 units clears 20 pixels around the centre; the probe at (10, 60) is 40 pixels
  // off on both axes.
  cover->EraseLine({0, 0}, {0, 0});
  draw.DrawFrame(out);
  EXPECT_EQ(rendertest::PixelAt(out.surface(), 50, 100), (Rgba{0, 0, 0, 255})) << "wiped: the background";
  EXPECT_EQ(rendertest::PixelAt(out.surface(), 10, 60), (Rgba{0, 255, 0, 255})) << "away from the brush";
}

TEST_F(ErasableSpriteDrawTest, ThePictureIsUploadedOnlyWhenAWipeChangedIt) {
  CountingRenderer r;
  draw.DrawFrame(r);
  draw.DrawFrame(r);
  EXPECT_EQ(r.uploads, 1);
  cover->EraseLine({3, 3}, {4, 4});
  draw.DrawFrame(r);
  EXPECT_EQ(r.uploads, 1) << "a stroke off the picture changes nothing";
  // Two strokes between draws must end in a single upload, and the second draw after them adds
  // none.
  cover->EraseLine({0, 0}, {0.2f, 0});
  cover->EraseLine({0.2f, 0}, {0.4f, 0});
  draw.DrawFrame(r);
  draw.DrawFrame(r);
  EXPECT_EQ(r.uploads, 2) << "once for the two strokes";

  // A draw through another renderer comes between, and the next wipe must still cost the first one
  // exactly one new upload.
  engine::SoftwareRenderer other(100, 200);
  draw.DrawFrame(other);
  cover->EraseLine({0, -0.5f}, {0, -0.5f});
  draw.DrawFrame(r);
  EXPECT_EQ(r.uploads, 3) << "each renderer has its own texture";
}

}  // namespace
