// The skin shop through the real executable: a purchase one coin short changes nothing and says
// so; the exact price buys the skin, wears it, and the thief of the next level wears it too.
#include "tests/support/GameRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

constexpr double kHome = 4.5;  // the loading scene's 2.4 s and the controller's 1.5 s
// Tapped by path, because Skin0 and Skin1 each have a Buy button and the path tells them apart.
const char* kBuyPlum = "\"tap\": \"Canvas/Panels/ShopPanel/Frame/Grid/Skin1/Buy\"";

using testsupport::At;
using testsupport::Played;

// The coins have to be in the store before the game starts, so seeding comes before the run and
// uses the same directory.
Played Filch(const TempDir& d, int32_t coins, const std::string& script, std::vector<std::string> extra = {}) {
  testsupport::SeedPrefs(d, {{"Coin", coins}});
  extra.insert(extra.begin(), {"--dump-prefs", "--clock", "2024-03-05T12:00:00"});
  return testsupport::PlayGame(d, script, extra);
}

// A label that is absent gives "(none)", so a failed comparison says so instead of showing an
// empty text.
std::string Label(const nlohmann::json& ui, const std::string& path) {
  for (const auto& l : ui["labels"])
    if (l["path"] == path) return l["text"];
  return "(none)";
}

// Pixels of the screenshot within `tolerance` of the colour, in the rectangle.
int CountColour(const std::string& png, SDL_Color want, SDL_Rect area, int tolerance = 10) {
  // An image that cannot be loaded gives -1. That fails a lower bound such as > 2000 but passes an
  // upper one such as < 300, so pair an upper bound with a lower one on the same image.
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return -1;
  // RGBA32 puts the bytes in memory as red, green, blue, alpha on every platform, which the p[0]
  // to p[2] reads below depend on. The result is a separate surface, so the loaded one can be
  // freed at once.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int n = 0;
  for (int y = area.y; y < area.y + area.h && y < s->h; ++y)
    for (int x = area.x; x < area.x + area.w && x < s->w; ++x) {
      // Rows are stepped by pitch, not by width times four, because a surface may pad its rows.
      const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      // Each channel is compared by itself and alpha is ignored: with a tolerance of 10, a wanted
      // red of 0x7B (123) accepts 113 to 133.
      if (std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
          std::abs(p[2] - want.b) <= tolerance)
        ++n;
    }
  SDL_FreeSurface(s);
  return n;
}

class SkinShop : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(SkinShop, OneCoinShortOfTheSkinChangesNothingAndSaysSo) {
  TempDir d;
  Played p = Filch(d, 499,
                   At(kHome, "\"tap\": {\"button\": \"Home.OnClickShopSkin\"}") + At(kHome + 1, kBuyPlum) +
                       At(kHome + 1.6, "\"dump\": \"ui\"") + At(kHome + 2, "\"quit\": true"));
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 1u);
  // The last panel in the list is the one on top.
  EXPECT_EQ(dumps[0]["panels"].back(), "MessagePanel");
  EXPECT_EQ(Label(dumps[0], "Canvas/Panels/MessagePanel/Frame/Message"), "Not enough coins!");
  EXPECT_EQ(Label(dumps[0], "Canvas/Panels/ShopPanel/Frame/Grid/Skin1/Buy/Price"), "500");
  EXPECT_EQ(p.prefs["Coin"], 499);
  // The keys must be absent, not merely zero: a refused purchase writes neither of them.
  EXPECT_FALSE(p.prefs.contains("Lock_0_1"));
  EXPECT_FALSE(p.prefs.contains("Skin0"));
}

TEST_F(SkinShop, TheExactPriceBuysAndWearsTheSkinInTheNextLevel) {
  TempDir d;
  const std::string level = d.File("level.png");
  // The shop opens at 4.5 s, the purchase is at 5.5, the dump at 6.1, Close at 6.5 and Play at
  // 7.5. The screenshot at 10.5 s gives the level three seconds to come up.
  Played p = Filch(d, 500,
                   At(kHome, "\"tap\": {\"button\": \"Home.OnClickShopSkin\"}") + At(kHome + 1, kBuyPlum) +
                       At(kHome + 1.6, "\"dump\": \"ui\"") + At(kHome + 2, "\"tap\": {\"button\": \"ShopPanel.Close\"}") +
                       At(kHome + 3, "\"tap\": {\"button\": \"Home.PlayNow\"}") + At(kHome + 7, "\"quit\": true"),
                   {"--screenshot", std::to_string(kHome + 6) + ":" + level});
  ASSERT_EQ(p.result.exitCode, 0) << p.result.err;
  EXPECT_EQ(p.prefs["Coin"], 0);
  EXPECT_EQ(p.prefs["Lock_0_1"], 1);
  // This Skin0 is a stored key, not the Skin0 entry of the shop grid checked below.
  EXPECT_EQ(p.prefs["Skin0"], 1);
  auto dumps = p.Records("ui");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["panels"].back(), "ShopPanel") << "no message over the shop";
  EXPECT_EQ(Label(dumps[0], "Canvas/Panels/ShopPanel/Frame/Grid/Skin1/Buy/Price"), "Worn");
  // The skin worn until now stays owned, so it is offered to wear and not for a price.
  EXPECT_EQ(Label(dumps[0], "Canvas/Panels/ShopPanel/Frame/Grid/Skin0/Buy/Price"), "Wear");
  ASSERT_EQ(p.Records("level_setup").size(), 1u);
  // Level 1's thief stands bottom left: his jumper is plum (#7B4B94), no longer the classic #424A86.
  const SDL_Rect thief{100, 1120, 280, 460};
  // The rectangle holds 280 x 460 = 128,800 pixels, so 2000 is under 2% of it.
  EXPECT_GT(CountColour(level, {0x7B, 0x4B, 0x94, 255}, thief), 2000);
  // The narrower tolerance of 4 counts only close matches of the classic colour, and the limit
  // allows a few stray ones from the scene.
  EXPECT_LT(CountColour(level, {0x42, 0x4A, 0x86, 255}, thief, 4), 300);
}

}  // namespace
