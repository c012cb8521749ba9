// Helpers for the drawing tests: an engine with a draw module, PNGs made on the spot, and a
// software renderer whose pixels the tests read.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/DrawModule.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rendertest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Writes a PNG whose pixels come from `shade(x, y)` (y down, as in the file).
bool WritePng(const std::string& path, int w, int h, const std::function<Rgba(int x, int y)>& shade);
inline bool WriteSolidPng(const std::string& path, int w, int h, Rgba c) {
  return WritePng(path, w, h, [c](int, int) { return c; });
}

// The pixel of an RGBA32 surface at (x, y), y down.
Rgba PixelAt(SDL_Surface* surface, int x, int y);

// Colours match within a little rounding.
inline bool Near(Rgba a, Rgba b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.assetsDir = dir.path(); }

  // Builds a scene file's objects into a fresh live scene as if it had been loaded.
  void LoadScene(const std::string& json) {
    testsupport::WriteFile(dir.File("scenes/Test.json"), json);
    engine.SetBuildScenes({"scenes/Test.json"});
    std::string error;
    ASSERT_TRUE(engine.LoadScene(0, &error)) << error;
  }

  std::string Art(const std::string& name) {
    std::filesystem::create_directories(dir.File("art"));
    return dir.File("art/" + name);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
  }

  testsupport::TempDir dir;
  engine::Engine engine;
  engine::DrawModule draw{engine};
};

}  // namespace rendertest
