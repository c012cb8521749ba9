// The home screen and the menus' full-screen panels laid out on the tallest, a common tall, the
// designed and the widest phone shapes: every button on screen, clear of the banner's strip at the
// foot and of every other button, so nothing a player needs is hidden or taken by the wrong tap.
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/LocalizationUI.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::UiRect;
using engine::Vec2;

struct Placed {
  std::string path;
  UiRect rect;  // canvas units
};

bool Within(const std::string& path, const std::string& ancestor) {
  return path.size() > ancestor.size() && path.starts_with(ancestor) && path[ancestor.size()] == '/';
}

// What is wrong with a screen's buttons, one line each; empty when the layout is sound. A button
// inside another one (a badge on a tile) is a part of it, not in its way.
std::vector<std::string> Faults(const std::vector<Placed>& buttons, const UiRect& screen, float stripTop) {
  constexpr float kSlack = 0.5f;  // rounding of the layout, not a design margin
  std::vector<std::string> faults;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const UiRect& r = buttons[i].rect;
    if (r.min.x < screen.min.x - kSlack || r.max.x > screen.max.x + kSlack || r.min.y < screen.min.y - kSlack ||
        r.max.y > screen.max.y + kSlack)
      faults.push_back(buttons[i].path + " leaves the screen");
    else if (r.min.y < stripTop - kSlack)
      faults.push_back(buttons[i].path + " lies under the banner");
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const UiRect& o = buttons[j].rect;
      if (Within(buttons[j].path, buttons[i].path) || Within(buttons[i].path, buttons[j].path)) continue;
      const bool apart = r.max.x <= o.min.x + kSlack || o.max.x <= r.min.x + kSlack || r.max.y <= o.min.y + kSlack ||
                         o.max.y <= r.min.y + kSlack;
      if (!apart) faults.push_back(buttons[i].path + " overlaps " + buttons[j].path);
    }
  }
  return faults;
}

TEST(ScreenShapeFaults, TheCheckNamesEachKindOfFault) {
  const UiRect screen{{0, 0}, {1080, 1440}};
  struct Case {
    const char* name;
    std::vector<Placed> buttons;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"sound", {{"A", {{100, 200}, {300, 300}}}, {"B", {{300, 200}, {500, 300}}}}, {}},
      {"overlap", {{"A", {{100, 200}, {300, 300}}}, {"B", {{250, 250}, {500, 350}}}}, {"A overlaps B"}},
      {"off the side", {{"A", {{-20, 200}, {180, 300}}}}, {"A leaves the screen"}},
      {"off the top", {{"A", {{100, 1400}, {300, 1500}}}}, {"A leaves the screen"}},
      {"under the banner", {{"A", {{100, 100}, {300, 200}}}}, {"A lies under the banner"}},
      {"a badge on its tile", {{"Tile", {{100, 200}, {300, 400}}}, {"Tile/Badge", {{250, 350}, {300, 400}}}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Faults(c.buttons, screen, 150), c.faults) << c.name;
}

class ScreenShapes : public testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = testsupport::AssetsDir();
    ASSERT_TRUE(game::Localization::Start(e.assetsDir));
    std::string error;
    e.SetBuildScenes({"scenes/Main.json"});
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
    e.Frame(1.0 / 60);
  }
  void TearDown() override {
    game::Localization::Shutdown();
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }

  // The active buttons under a screen's root, where the layout puts them now.
  std::vector<Placed> ButtonsOf(const engine::GameObject& root) const {
    std::vector<Placed> out;
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
      if (!b->gameObject()->activeInHierarchy()) continue;
      const auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
      if (const auto r = rt ? rt->GetCanvasRect() : std::nullopt) out.push_back({b->gameObject()->Path(), *r});
    }
    return out;
  }

  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
};

TEST_F(ScreenShapes, EveryMenuButtonIsOnScreenClearOfTheBannerAndOfEachOther) {
  const char* screens[] = {"Canvas/Home", "Canvas/Panels/UIDailyGiftPanel", "Canvas/Panels/SpinPanel",
                           "Canvas/Panels/ShopPanel", "Canvas/Panels/CoinShopPanel", "Canvas/Panels/SettingPanel"};
  const Vec2 shapes[] = {{1080, 2400}, {1080, 2340}, {1080, 1920}, {1080, 1440}};  // 9:20, 9:19.5, 9:16, 3:4
  for (const Vec2& shape : shapes) {
    e.input().screenSize = shape;
    const UiRect canvas{{0, 0}, {1080, shape.y}};
    const auto strip = e.FindByPath("Canvas/AdPanel")->GetComponent<engine::RectTransform>()->GetCanvasRect();
    ASSERT_TRUE(strip);
    for (const char* path : screens) {
      SCOPED_TRACE(std::string(path) + " at " + std::to_string(static_cast<int>(shape.y)));
      engine::GameObject* root = e.FindByPath(path);
      ASSERT_TRUE(root);
      root->SetActive(true);
      for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);  // past the opening pop
      const std::vector<Placed> buttons = ButtonsOf(*root);
      EXPECT_FALSE(buttons.empty());
      for (const std::string& fault : Faults(buttons, canvas, strip->max.y)) ADD_FAILURE() << fault;
      if (root->name != "Home") root->SetActive(false);
    }
  }
}

}  // namespace
