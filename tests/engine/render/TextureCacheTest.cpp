// The texture loader on damaged and oversized art: it answers an error, promptly, and never hangs.
#include "engine/render/TextureCache.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

void PutBigEndian(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// The chunk CRC of PNG, so that a changed header still reads as a whole chunk.
uint32_t Crc32(const std::string& b, size_t from, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < from + n; ++i) {
    c ^= uint8_t(b[i]);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A small, whole PNG: 3x2 pixels.
std::string GoodPng(const testsupport::TempDir& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  const std::string path = dir.File("good.png");
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return testsupport::ReadFile(path);
}

TEST(TextureCacheTest, DamagedOrOversizedPngsAreRefusedWithAReason) {
  testsupport::TempDir dir;
  const std::string good = GoodPng(dir);
  ASSERT_GT(good.size(), 33u);
  ASSERT_EQ(good.substr(12, 4), "IHDR");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // empty: loads
  };
  std::string wide = good;
  PutBigEndian(wide, 16, 100000);
  PutBigEndian(wide, 29, Crc32(wide, 12, 17));
  const Case cases[] = {
      {"whole", good, ""},
      // A chunk whose length runs past the end of the file: the PNG reader used to read it for ever.
      {"chunk past the end", testsupport::ReadFile(testsupport::SourceDir() + "/tests/engine/render/fixtures/chunk_past_the_end.png"),
       "damaged PNG"},
      {"cut short", good.substr(0, good.size() - 20), "damaged PNG"},
      {"100000 pixels wide", wide, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("case.png");
    testsupport::WriteFile(path, c.bytes);
    std::string error;
    SDL_Surface* s = engine::TextureCache::LoadRgba(path, error);
    if (*c.reason == '\0') {
      ASSERT_NE(s, nullptr) << error;
      EXPECT_EQ(s->w, 3);
      EXPECT_EQ(s->h, 2);
      SDL_FreeSurface(s);
    } else {
      EXPECT_EQ(s, nullptr);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      if (s) SDL_FreeSurface(s);
    }
  }
}

}  // namespace
