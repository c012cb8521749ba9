// The test advertisement through the real game: the showcase build asks the ad network for one ad
// as soon as the main scene is up (it shows at 3.02 s of a fresh headless run), and the script acts
// as the player would. What the card shows is read from the trace's ui dumps.
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

struct Shown {
  std::vector<std::set<std::string>> dumps;  // each ui dump's card texts, in order
  std::vector<std::string> adShown, adRequested;
  bool levelSetUp = false;
  bool closeButtonTappable = false;  // in the first dump
};

Shown Play(const std::string& format, const std::string& script, std::vector<std::string> extra = {}) {
  TempDir d;
  testsupport::WriteFile(d.File("s.jsonl"), script);
  std::vector<std::string> args = {FILCH_AD_SHOWCASE, format, "--headless", "--data-dir", d.File("data"), "--script",
                                   d.File("s.jsonl"), "--trace", d.File("t.jsonl")};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = testsupport::Run(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Shown shown;
  for (const auto& l : testsupport::ReadJsonLines(d.File("t.jsonl"))) {
    if (l["ev"] == "ad_shown") shown.adShown.push_back(l["kind"]);
    if (l["ev"] == "ad_request") shown.adRequested.push_back(l["kind"]);
    if (l["ev"] == "level_setup") shown.levelSetUp = true;
    if (l["ev"] != "ui") continue;
    std::set<std::string> texts;
    for (const auto& label : l["labels"])
      if (label["path"].get<std::string>().rfind("Canvas/TestAdCard/", 0) == 0) texts.insert(label["text"]);
    if (shown.dumps.empty())
      for (const auto& b : l["buttons"])
        if (b["calls"] == nlohmann::json::array({"TestAdCard.Close"}) && b["interactable"] == true)
          shown.closeButtonTappable = true;
    shown.dumps.push_back(texts);
  }
  return shown;
}

const std::set<std::string> kNothing;
const char* const kLine = "This is a test advertisement. Nothing real is shown or paid for.";

TEST(TestAdCard, ShowsWhatTheNetworkHasOnScreenUntilItCloses) {
  struct Case {
    const char* name;
    const char* format;
    const char* script;
    std::vector<std::set<std::string>> dumps;
  };
  const Case cases[] = {
      {"rewarded, closed with its button", "rewarded",
       R"({"at": 4, "dump": "ui"}
{"at": 4.5, "tap": {"button": "TestAdCard.Close"}}
{"at": 5, "dump": "ui"}
{"at": 5.5, "quit": true})",
       {{"TEST AD", "Rewarded video", kLine, "Reward in 5 s"}, kNothing}},
      {"rewarded, watched to its end", "rewarded",
       R"({"at": 7.5, "dump": "ui"}
{"at": 8.5, "dump": "ui"}
{"at": 9.5, "dump": "ui"}
{"at": 10, "quit": true})",
       {{"TEST AD", "Rewarded video", kLine, "Reward in 1 s"}, {"TEST AD", "Rewarded video", kLine, "Reward earned"},
        kNothing}},
      {"rewarded, the script watches it to its reward", "rewarded",
       R"({"at": 4, "ad": "reward"}
{"at": 4.1, "dump": "ui"}
{"at": 4.5, "quit": true})",
       {kNothing}},
      {"interstitial, closes by itself", "interstitial",
       R"({"at": 4, "dump": "ui"}
{"at": 6.5, "dump": "ui"}
{"at": 7, "quit": true})",
       {{"TEST AD", "Full-screen ad", kLine, "Closes in 3 s"}, kNothing}},
      {"banner", "banner",
       R"({"at": 4, "dump": "ui"}
{"at": 4.5, "quit": true})",
       {{"Test banner"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shown shown = Play(c.format, c.script);
    EXPECT_EQ(shown.dumps, c.dumps);
    EXPECT_EQ(shown.adRequested, std::vector<std::string>{c.format});
    EXPECT_EQ(shown.adShown, std::vector<std::string>{c.format});
  }
}

TEST(TestAdCard, TakesEveryTapWhileShownAndItsCloseButtonIsReachable) {
  // The home screen's play button under the card: its tap lands on the card, then, once the card is
  // closed, on the button.
  const Shown blocked = Play("interstitial", R"({"at": 4, "dump": "ui"}
{"at": 4.2, "tap": {"button": "Home.PlayNow"}}
{"at": 5.5, "quit": true})");
  EXPECT_TRUE(blocked.closeButtonTappable);
  EXPECT_FALSE(blocked.levelSetUp) << "a tap on the card reached the game under it";

  const Shown closed = Play("interstitial", R"({"at": 4, "tap": {"button": "TestAdCard.Close"}}
{"at": 4.2, "tap": {"button": "Home.PlayNow"}}
{"at": 5.5, "quit": true})");
  EXPECT_TRUE(closed.levelSetUp);
}

TEST(TestAdCard, NothingShowsWhenNoAdFills) {
  for (const char* mode : {"nofill", "offline"}) {
    SCOPED_TRACE(mode);
    const Shown shown = Play("rewarded", R"({"at": 4, "dump": "ui"}
{"at": 4.5, "ad": "close"}
{"at": 5, "quit": true})",
                             {"--ads", mode});
    EXPECT_EQ(shown.dumps, std::vector<std::set<std::string>>{kNothing});
    EXPECT_EQ(shown.adRequested, std::vector<std::string>{"rewarded"});
    EXPECT_TRUE(shown.adShown.empty());
  }
}

TEST(TestAdCard, ScreenshotsInEnglishAndArabic) {
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    TempDir d;
    testsupport::WriteFile(d.File("s.jsonl"), R"({"at": 4.5, "quit": true})");
    const std::string shot = d.File("card.png");
    auto r = testsupport::Run({FILCH_AD_SHOWCASE, "rewarded", "--headless", "--data-dir", d.File("data"), "--lang",
                               lang, "--script", d.File("s.jsonl"), "--screenshot", "4:" + shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_TRUE(loaded) << shot;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    // The yellow of the "TEST AD" badge, beside its word, on the drawn card.
    const auto* px = static_cast<const uint8_t*>(s->pixels) + 480 * s->pitch + 230 * 4;
    EXPECT_GT(px[0], 220);
    EXPECT_GT(px[1], 170);
    EXPECT_LT(px[2], 90);
    SDL_FreeSurface(s);
  }
}

}  // namespace
