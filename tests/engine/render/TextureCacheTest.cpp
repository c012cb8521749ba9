// The texture loader on damaged and oversized art: it answers an error, promptly, and never hangs.
#include "engine/render/TextureCache.h"
#include "engine/ui/UiResources.h"
#include "tests/engine/ui/SurfaceRenderer.h"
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

void PutLittleEndian(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}

// A small, whole image of w x h pixels, saved as a PNG or (bmp) as a BMP.
std::string SmallImage(const testsupport::TempDir& dir, int w, int h, bool bmp = false) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  const std::string path = dir.File(bmp ? "small.bmp" : "small.png");
  if (bmp)
    SDL_SaveBMP(s, path.c_str());
  else
    IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return testsupport::ReadFile(path);
}
std::string GoodPng(const testsupport::TempDir& dir) { return SmallImage(dir, 3, 2); }

TEST(TextureCacheTest, DamagedOversizedOrOtherImagesAreRefusedWithAReason) {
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
  // A BMP header may claim any size: its reader allocates that much before it reads a pixel.
  const std::string bmp = SmallImage(dir, 3, 2, true);
  ASSERT_EQ(bmp.substr(0, 2), "BM");
  std::string hugeBmp = bmp;
  PutLittleEndian(hugeBmp, 18, 100000);
  PutLittleEndian(hugeBmp, 22, 100000);
  const Case cases[] = {
      {"whole", good, ""},
      {"a small BMP", bmp, "not a PNG"},
      {"a BMP claiming 100000x100000 pixels", hugeBmp, "not a PNG"},
      {"whole but 20000 pixels wide", SmallImage(dir, 20000, 1), "too large"},
      // A chunk whose length runs past the end of the file: the PNG reader used to read it for ever.
      {"chunk past the end", testsupport::ReadFile(testsupport::SourceDir() + "/tests/engine/render/fixtures/chunk_past_the_end.png"),
       "damaged PNG"},
      {"cut short", good.substr(0, good.size() - 20), "damaged PNG"},
      {"100000 pixels wide", wide, "too large"},
  };
  // The texture loader answers the reason; the UI's sprites go through the same checks.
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
  uitest::SurfaceRenderer renderer(4, 4);
  ASSERT_TRUE(renderer.ok());
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("UI sprite: ") + c.name);
    const std::string name = "sprite" + std::to_string(i++) + ".png";  // sprites are kept by path
    testsupport::WriteFile(dir.File(name), c.bytes);
    const engine::Texture* texture = engine::UiResources::Instance().Sprite(renderer, dir.path(), name);
    if (*c.reason == '\0') {
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->width, 3);
      EXPECT_EQ(texture->height, 2);
    } else {
      EXPECT_EQ(texture, nullptr);
    }
  }
}

}  // namespace
