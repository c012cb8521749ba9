// An engine with a scratch assets folder (the build's fonts, the test's own art) for the UI tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <ostream>
#include <string>

namespace engine {
inline void PrintTo(const UiRect& r, std::ostream* os) {
  *os << "{(" << r.min.x << ", " << r.min.y << "), (" << r.max.x << ", " << r.max.y << ")}";
}
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

namespace uitest {

// Counts the clicks a scene binds to it.
class ClickCounter : public engine::Component {
  FILCH_COMPONENT(ClickCounter, engine::Component)
 public:
  int clicks = 0;
  void Click() { ++clicks; }
};

class UiTest : public testing::Test {
 protected:
  void SetUp() override;

  // Loads a scene file's objects as the active scene; fails the test on a load error.
  void Load(const std::string& json);
  engine::GameObject* Find(const std::string& path) const;
  template <class T> T* Get(const std::string& path) const {
    engine::GameObject* g = Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  void Frames(int n);
  // One touch-0 event, applied by the next frame.
  void Touch(engine::TouchAction action, engine::Vec2 screen);
  // Window-pixel centre of an object (origin bottom left, y up).
  engine::Vec2 Centre(const std::string& path) const;

  // Writes an RGBA PNG under the assets folder, each pixel from `paint(x, y)`.
  void WriteSprite(const std::string& path, int w, int h, const std::function<SDL_Color(int, int)>& paint) const;
  void WriteArtConfig(const std::string& json) const;

  testsupport::TempDir dir;
  engine::Engine engine;
};

// A scene with an event system and a canvas holding `children` (a JSON array body).
std::string CanvasScene(const std::string& children, const std::string& extraRoots = "");

}  // namespace uitest
