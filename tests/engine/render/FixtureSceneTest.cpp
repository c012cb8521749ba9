// Draws a small scene of every drawer into a PNG beside the build (tests/render_fixture.png),
// for a person to look at, and checks a few of its pixels.
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixtures.h"

#include <cmath>

using rendertest::Near;
using rendertest::PixelAt;
using rendertest::Rgba;

namespace {

// Adds nothing to RenderTest, which brings a temporary asset folder, an engine and a draw module;
// the separate name puts this test in a suite of its own.
class FixtureSceneTest : public rendertest::RenderTest {};

// The order of steps matters: the PNGs are written first because the scene names them by path
// under the asset folder, then the scene loads, the particles are moved on, and one frame is
// drawn. No engine frame runs in between, so the particles' time comes from Simulate.
TEST_F(FixtureSceneTest, SpritesLinesAndParticlesTogether) {
  const Rgba clear{0, 0, 0, 0};
  ASSERT_TRUE(rendertest::WritePng(Art("floor.png"), 32, 32, [](int x, int y) {
    // Integer division makes cells of 16 by 16 texels, two to a side: (20, 3) gives 1 + 0, which
    // is odd and takes the darker colour.
    return ((x / 16) + (y / 16)) % 2 ? Rgba{120, 90, 60, 255} : Rgba{150, 115, 80, 255};
  }));
  ASSERT_TRUE(rendertest::WritePng(Art("crate.png"), 64, 64, [](int x, int y) {
    bool edge = x < 6 || y < 6 || x > 57 || y > 57 || std::abs(x - y) < 4;
    return edge ? Rgba{70, 45, 20, 255} : Rgba{190, 140, 70, 255};
  }));
  ASSERT_TRUE(rendertest::WritePng(Art("post.png"), 64, 64, [&](int x, int y) {
    // 31.5 is the middle of texels 0 to 63. The disc ends at radius 28, so a clear margin of 3.5
    // texels is left around it in the image.
    float dx = float(x) - 31.5f, dy = float(y) - 31.5f, d = std::sqrt(dx * dx + dy * dy);
    if (d > 28) return clear;
    return d > 24 ? Rgba{40, 40, 60, 255} : Rgba{110, 110, 140, 255};
  }));
  // The half height falls by one every four columns, from 16 at x = 0 to 1 at x = 60 to 63, where
  // row 16 alone is filled.
  ASSERT_TRUE(rendertest::WritePng(Art("arrow.png"), 64, 32, [&](int x, int y) {
    // Points right: mirrored, it points left.
    return std::abs(y - 16) < 16 - x / 4 ? Rgba{220, 40, 40, 255} : clear;
  }));

  // The arm's second and third points both lie about 0.57 from the post's centre at (1.5, 0.5), so
  // the line bends around the post, whose own radius is 28 / 64 = 0.44.
  LoadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.55, 0.75, 0.85, 1]}]},
    {"name": "Floor", "position": [0, -3.5, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/floor.png",
      "pixelsPerUnit": 32, "drawMode": "Tiled", "size": [8.5, 2.5], "sortingLayer": "Background"}]},
    {"name": "Crate", "position": [-2, 0, 0], "rotation": 20, "scale": [1.5, 1.5, 1],
     "components": [{"type": "SpriteRenderer", "sprite": "art/crate.png", "pixelsPerUnit": 64}]},
    {"name": "Post", "position": [1.5, 0.5, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/post.png",
      "pixelsPerUnit": 64, "outline": true, "outlineSize": 5, "outlineColor": [1, 0.85, 0.1, 1]}]},
    {"name": "Arrow", "position": [0, 3, 0], "components": [{"type": "SpriteRenderer", "sprite": "art/arrow.png",
      "pixelsPerUnit": 32}]},
    {"name": "Back Arrow", "position": [0, 1.8, 0], "components": [{"type": "SpriteRenderer",
      "sprite": "art/arrow.png", "pixelsPerUnit": 32, "flipX": true, "color": [0.3, 0.5, 1, 1]}]},
    {"name": "Arm", "components": [{"type": "LineRenderer", "sortingOrder": 5, "startWidth": 0.35,
      "endWidth": 0.2, "startColor": [0.95, 0.75, 0.6, 1], "endColor": [0.75, 0.5, 0.4, 1],
      "positions": [[-3.5, -2], [1.55, -0.07], [2.07, 0.45], [2.6, 3.5]]}]},
    {"name": "Sparkle", "position": [-2.5, 3, 0], "components": [{"type": "ParticleSystem", "count": 40,
      "shapeRadius": 0.2, "startSpeedMin": 1, "startSpeedMax": 2.5, "startSize": 0.15, "lifetime": 1.2,
      "gravity": 2, "startColor": [1, 0.95, 0.3, 1], "sortingLayer": "Effects"}]}]})");
  // Takes the sparkle a third of the way through its 1.2 s lifetime, so the burst has spread out
  // by the time the frame is drawn.
  engine.activeScene()->Find("Sparkle")->GetComponent<engine::ParticleSystem>()->Simulate(0.4f);

  engine::SoftwareRenderer out(540, 960);
  ASSERT_TRUE(out.ok());
  draw.DrawFrame(out);
  std::string png = testsupport::BinaryDir() + "/tests/render_fixture.png";
  std::string error;
  // Saved before the pixel checks, so a wrong colour still leaves the picture to look at.
  ASSERT_TRUE(out.SavePng(png, &error)) << error;

  // 96 pixels per unit, the origin at (270, 480).
  auto at = [&](float wx, float wy) { return PixelAt(out.surface(), int(270 + wx * 96), int(480 - wy * 96)); };
  EXPECT_TRUE(Near(at(-2.6f, 4.8f), {140, 191, 217, 255})) << at(-2.6f, 4.8f);
  // On the arm's first stretch, a third of the way along it.
  EXPECT_TRUE(Near(at(-1.15f, -2 + 2.35f / 5.05f * 1.93f), {230, 175, 139, 255}, 20))
      << at(-1.15f, -2 + 2.35f / 5.05f * 1.93f);
  // The disc's rim is 28 texels from its centre, so 29 / 64 of a unit up is one texel past it,
  // where the outline colour must show: 0.85 * 255 rounds to 217 and 0.1 * 255 to 26.
  EXPECT_TRUE(Near(at(1.5f, 0.5f + 29.0f / 64), {255, 217, 26, 255})) << "outline above the post";
  EXPECT_TRUE(Near(at(0.8f, 3), {220, 40, 40, 255})) << "the arrow's tip points right";
  // The tint multiplies the texel's channels: 220 * 0.3 = 66, 40 * 0.5 = 20 and 40 * 1 = 40.
  EXPECT_TRUE(Near(at(-0.8f, 1.8f), {66, 20, 40, 255})) << "the tinted mirror points left";
}

}  // namespace
