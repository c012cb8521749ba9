/*
 * Builds the scratch project the UI tests run in and the helpers that drive it. SetUp lays out the
 * assets folder before the engine is pointed at it; Load then writes a scene file there and loads
 * it. After that a test finds objects by path, queues touches and advances frames of a sixtieth of
 * a second. Art has to be written before the scene or frame that uses it.
 */
#include "tests/engine/ui/UiFixture.h"

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <memory>

namespace uitest {

void ClickCounter::Reflect(engine::TypeBuilder<ClickCounter>& t) {
  t.Field("clicks", &ClickCounter::clicks).Method("Click", &ClickCounter::Click);
}
FILCH_REGISTER(ClickCounter)

namespace fs = std::filesystem;

void UiTest::SetUp() {
  fs::create_directories(dir.File("config"));
  fs::create_directories(dir.File("art"));
  // The fonts are linked, not copied, so anything written under fonts would land in the real
  // assets folder.
  fs::create_directory_symlink(testsupport::AssetsDir() + "/fonts", dir.File("fonts"));
  fs::copy_file(testsupport::AssetsDir() + "/config/fonts.json", dir.File("config/fonts.json"));
  engine.assetsDir = dir.path();
  engine.input().screenSize = {1080, 1920};
}

// Each call overwrites the same scene file. A failed ASSERT leaves only this function, so the
// calling test carries on.
void UiTest::Load(const std::string& json) {
  const std::string file = "scenes/Ui.json";
  fs::create_directories(dir.File("scenes"));
  testsupport::WriteFile(dir.File(file), json);
  engine.SetBuildScenes({file});
  std::string error;
  ASSERT_TRUE(engine.LoadScene(0, &error)) << error;
}

// Returns the first match in the order of the live scenes, or null.
engine::GameObject* UiTest::Find(const std::string& path) const {
  for (engine::Scene* s : engine.liveScenes())
    if (engine::GameObject* g = s->Find(path)) return g;
  return nullptr;
}

void UiTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
}

void UiTest::Touch(engine::TouchAction action, engine::Vec2 screen) {
  engine.input().Queue(0, action, screen);
  Frames(1);
}

engine::Vec2 UiTest::Centre(const std::string& path) const {
  std::string error;
  std::optional<engine::Vec2> p = engine::UiTapPoint(path, error);
  EXPECT_TRUE(p) << path << ": " << error;
  // A missing tap point has already failed the test; (-1, -1) just lets it carry on without
  // reading an empty optional.
  return p.value_or(engine::Vec2{-1, -1});
}

void UiTest::WriteSprite(const std::string& path, int w, int h, const std::function<SDL_Color(int, int)>& paint) const {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  ASSERT_TRUE(s);
  for (int y = 0; y < h; ++y) {
    // Steps by pitch, since SDL may pad the rows. Row 0 is the top of the image, so paint sees y
    // growing downwards.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      SDL_Color c = paint(x, y);
      row[x * 4] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  fs::create_directories(fs::path(dir.File(path)).parent_path());
  ASSERT_EQ(IMG_SavePNG(s.get(), dir.File(path).c_str()), 0) << IMG_GetError();
}

void UiTest::WriteArtConfig(const std::string& json) const { testsupport::WriteFile(dir.File("config/art.json"), json); }

std::string CanvasScene(const std::string& children, const std::string& extraRoots) {
  // The children are pasted between the brackets of the canvas's array. The comma before
  // extraRoots is added only when there are any, because a trailing comma would break the JSON.
  return R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         children + "]}" + (extraRoots.empty() ? "" : ", " + extraRoots) + "]}";
}

}  // namespace uitest
