// A won level's fireworks, through the real executable: they burst over the level once the win is
// taken, on the canvas, and are gone again before the next level.
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Pixels in the top half tinted like the pink sparks (#FF8FA8), which nothing of level 1 shows.
int PinkSparkPixels(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int n = 0;
  for (int y = 0; y < s->h / 2; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const uint8_t r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
      if (r > 200 && g < 175 && b > 120 && r - g > 60) ++n;
    }
  }
  SDL_FreeSurface(s);
  return n;
}

TEST(Fireworks, AWinSetsThemOffOverTheLevel) {
  TempDir d;
  const std::string script = std::string(FILCH_SOURCE_DIR) + "/tests/levels/Mode0/Level 1.win.jsonl";
  auto first = testsupport::Run({FILCH_EXE, "--headless", "--seed", "3", "--data-dir", d.File("a"), "--level", "Mode0:1",
                                 "--script", script, "--trace", d.File("t.jsonl")});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  double won = -1;
  for (const auto& l : testsupport::ReadJsonLines(d.File("t.jsonl")))
    if (l["ev"] == "level_outcome" && l["result"] == "win") won = l["rt"].get<double>();
  ASSERT_GT(won, 0) << "the win script wins";

  // The same run again (same seed), photographed before the fireworks (0.5 s after the win) and
  // while the first burst flies.
  const std::string before = d.File("before.png"), during = d.File("during.png");
  auto second = testsupport::Run({FILCH_EXE, "--headless", "--seed", "3", "--data-dir", d.File("b"), "--level",
                                  "Mode0:1", "--script", script, "--screenshot", std::to_string(won + 0.3) + ":" + before,
                                  "--screenshot", std::to_string(won + 0.85) + ":" + during});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_LT(PinkSparkPixels(before), 50);
  EXPECT_GT(PinkSparkPixels(during), 400) << "the sparks show over the close-up and the level";
}

}  // namespace
