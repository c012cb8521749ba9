/*
 * Feeds vertices and indices straight to the software renderer, with no engine or scene, and reads
 * the resulting surface. BeginFrame clears to a colour, DrawGeometry calls blend over it in order,
 * and the tests then look at pixels. Between them they cover equal output for different thread
 * counts, edges shared by two triangles, texture sampling, and input that must be refused.
 */
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/render/RenderFixtures.h"

#include <cmath>
#include <cstring>
#include <map>

using engine::Color;
using engine::RenderVertex;
using engine::SoftwareRenderer;
using engine::Vec2;
using rendertest::PixelAt;
using rendertest::Rgba;

namespace {

// The surface just carries the pixels to CreateTexture and is freed here; the caller keeps the
// texture alive through the returned pointer.
std::shared_ptr<engine::Texture> MakeTexture(SoftwareRenderer& r, int w, int h, const std::function<Rgba(int, int)>& shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = shade(x, y);
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
    }
  auto t = r.CreateTexture(s);
  SDL_FreeSurface(s);
  return t;
}

// Turns the four corners about the centre, in pixels with y down, and draws two triangles that
// share the diagonal from corner 0 to corner 2. A null texture draws the plain colour.
void Quad(SoftwareRenderer& r, const engine::Texture* t, Vec2 centre, float half, float degrees, Color c) {
  float a = degrees * engine::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  const Vec2 o[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  RenderVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{centre.x + o[i].x * cs - o[i].y * sn, centre.y + o[i].x * sn + o[i].y * cs}, c, uv[i]};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawGeometry(t, v, idx);
}

// Overlapping see-through quads, upright and turned, textured and plain.
void Busy(SoftwareRenderer& r) {
  auto tex = MakeTexture(r, 16, 16, [](int x, int y) { return Rgba{x * 16, y * 16, 200, (x + y) * 8}; });
  r.BeginFrame({0.1f, 0.1f, 0.1f, 1});
  // Fixed arithmetic scatters the quads, so two renderers get the same input. Half sizes run from
  // 10 to 39 and angles are 0, 17 or 34 degrees; quads centred near the border stick out of the
  // picture. As they are see-through, a changed drawing order would change the colours.
  for (int i = 0; i < 300; ++i) {
    Vec2 c{float((i * 37) % 300), float((i * 53) % 600)};
    Quad(r, i % 2 ? tex.get() : nullptr, c, 10 + float(i % 30), float(i % 3) * 17, {0.9f, 0.5f, 0.2f, 0.6f});
  }
  r.EndFrame();
}

TEST(SoftwareRenderer, ThreadsDoNotChangeThePicture) {
  SoftwareRenderer one(300, 600), many(300, 600);
  one.SetThreads(1);
  many.SetThreads(7);
  Busy(one);
  Busy(many);
  SDL_Surface* a = one.surface();
  SDL_Surface* b = many.surface();
  // The comparison below takes whole rows, padding included, so both surfaces must have the same
  // row length.
  ASSERT_EQ(a->pitch, b->pitch);
  EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * size_t(a->h)), 0);
}

TEST(SoftwareRenderer, ATurnedQuadCoversEachPixelOnce) {
  SoftwareRenderer r(200, 200);
  r.BeginFrame({0, 0, 0, 1});
  // Half-white over black gives 128, and a second layer on the same pixel would give about 192.
  // One clean pass therefore leaves two shades, the background and 128.
  Quad(r, nullptr, {100, 100}, 40, 30, {1, 1, 1, 0.5f});
  std::map<int, int> shades;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) ++shades[PixelAt(r.surface(), x, y).r];
  ASSERT_EQ(shades.size(), 2u) << "a pixel on the shared diagonal drawn twice would be brighter";
  // The side is 2 * 40 = 80 pixels, so the area is 6400; the tolerance allows for pixels cut by
  // the turned edges.
  EXPECT_NEAR(shades[128], 80 * 80, 80) << "the quad's area in pixels";
}

TEST(SoftwareRenderer, TexelForPixelIsExactAndScaledTexturesAreFiltered) {
  SoftwareRenderer r(100, 100);
  // Two texels, red and blue, so a mix of neighbours is easy to tell from a pure sample.
  auto halves = MakeTexture(r, 2, 1, [](int x, int) { return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
  r.BeginFrame({0, 0, 0, 1});
  // A quad of 2 by 1 pixels for 2 by 1 texels: the centre of pixel 10 is at 10.5, a quarter
  // across, which is the middle of the red texel, so nothing is mixed in.
  r.DrawGeometry(halves.get(),
                 std::vector<RenderVertex>{{{10, 10}, Color::White(), {0, 0}}, {{12, 10}, Color::White(), {1, 0}},
                                           {{12, 11}, Color::White(), {1, 1}}, {{10, 11}, Color::White(), {0, 1}}},
                 std::vector<int>{0, 1, 2, 0, 2, 3});
  EXPECT_EQ(PixelAt(r.surface(), 10, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(r.surface(), 11, 10), (Rgba{0, 0, 255, 255}));

  // Fifty times wider: red to blue through purple in the middle.
  r.DrawGeometry(halves.get(),
                 std::vector<RenderVertex>{{{0, 50}, Color::White(), {0, 0}}, {{100, 50}, Color::White(), {1, 0}},
                                           {{100, 60}, Color::White(), {1, 1}}, {{0, 60}, Color::White(), {0, 1}}},
                 std::vector<int>{0, 1, 2, 0, 2, 3});
  // Stretched over 100 pixels, the texel centres fall at x = 25 and 75. Pixel 50 is half way
  // between them, while pixel 5 lies outside the red centre and stays pure red.
  Rgba mid = PixelAt(r.surface(), 50, 55);
  EXPECT_NEAR(mid.r, 128, 8);
  EXPECT_NEAR(mid.b, 128, 8);
  EXPECT_EQ(PixelAt(r.surface(), 5, 55), (Rgba{255, 0, 0, 255}));
}

TEST(SoftwareRenderer, BadGeometryDrawsNothingAndTexturesStayWithTheirRenderer) {
  SoftwareRenderer r(50, 50), other(50, 50);
  auto foreign = MakeTexture(other, 1, 1, [](int, int) { return Rgba{255, 255, 255, 255}; });
  r.BeginFrame({0, 0, 0, 1});
  // This white triangle would cover pixel (5, 5), so a call that drew it would spoil the black
  // read at the end.
  const RenderVertex v[3] = {{{0, 0}, Color::White(), {}}, {{50, 0}, Color::White(), {}}, {{0, 50}, Color::White(), {}}};
  // Three vertices make 2 the last valid index; 7 points past them.
  const int outOfRange[3] = {0, 1, 7};
  r.DrawGeometry(nullptr, v, outOfRange);
  const RenderVertex nan[3] = {{{NAN, 0}, Color::White(), {}}, {{50, 0}, Color::White(), {}}, {{0, 50}, Color::White(), {}}};
  r.DrawGeometry(nullptr, nan, {});
  r.DrawGeometry(foreign.get(), v, {});
  EXPECT_EQ(PixelAt(r.surface(), 5, 5), (Rgba{0, 0, 0, 255}));
}

}  // namespace
