// The test advertisement through the real game, with the ads the game asks for itself: a rewarded
// ad for the hint offer (asked at 1.8 s of a level), the interstitial 1.2 s after a won level, the
// banner 4 s after start. What the card shows is read from the trace's ui dumps.
#include "tests/e2e/AdRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using adrun::Played;

const std::set<std::string> kNothing;
const char* const kLine = "This is a test advertisement. Nothing real is shown or paid for.";

// Level 5 with no hint left: its hint offer asks for a rewarded ad at 1.8 s.
const std::vector<adrun::Pref> kNoHints = {{"Hint", 0}};
const std::vector<std::string> kLevel5 = {"--level", "Mode0:5"};
const std::string kAskForHint = R"({"at": 1, "tap": {"button": "GameUI.Hint"}}
{"at": 1.8, "tap": {"button": "OverHintPanel.WatchAds"}}
)";
// Level 1 won by its own moves (the outcome at 3.3 s) with six levels open: the interstitial that
// follows shows at 4.5 s.
const std::vector<adrun::Pref> kSixOpen = {{"TotalUnlockedLevel_Mode0", 6}};
const std::vector<std::string> kLevel1 = {"--level", "Mode0:1"};

std::vector<std::set<std::string>> Cards(const Played& r) {
  std::vector<std::set<std::string>> out;
  for (const auto& ui : r.Records("ui")) out.push_back(adrun::CardTexts(ui));
  return out;
}

std::vector<std::string> Kinds(const Played& r, const std::string& ev) {
  std::vector<std::string> out;
  for (const auto& l : r.Records(ev)) out.push_back(l["kind"]);
  return out;
}

TEST(TestAdCard, ShowsWhatTheNetworkHasOnScreenUntilItCloses) {
  struct Case {
    const char* name;
    std::vector<adrun::Pref> prefs;
    std::vector<std::string> args;
    std::string script;
    std::vector<std::set<std::string>> dumps;
    const char* kind;
  };
  const Case cases[] = {
      {"rewarded, closed with its button", kNoHints, kLevel5,
       kAskForHint + R"({"at": 2.2, "dump": "ui"}
{"at": 2.5, "tap": {"button": "TestAdCard.Close"}}
{"at": 2.7, "dump": "ui"}
{"at": 3, "quit": true})",
       {{"TEST AD", "Rewarded video", kLine, "Reward in 5 s"}, kNothing}, "rewarded"},
      {"interstitial after a won level, closes by itself", kSixOpen, kLevel1,
       adrun::WinMoves(1) + R"({"at": 4.6, "dump": "ui"}
{"at": 7.4, "dump": "ui"}
{"at": 7.6, "dump": "ui"}
{"at": 8, "quit": true})",
       {{"TEST AD", "Full-screen ad", kLine, "Closes in 3 s"}, {"TEST AD", "Full-screen ad", kLine, "Closes in 1 s"},
        kNothing},
       "interstitial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played r = adrun::Play(c.prefs, c.script, c.args);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    EXPECT_EQ(Cards(r), c.dumps);
    EXPECT_TRUE(adrun::CloseButtonTappable(r.Records("ui").at(0)));
    std::vector<std::string> shown = Kinds(r, "ad_shown");
    std::erase(shown, "banner");
    EXPECT_EQ(shown, std::vector<std::string>{c.kind});
  }
}

TEST(TestAdCard, TheBannerStripShowsFourSecondsAfterStart) {
  const Played r = adrun::Play({}, R"({"at": 4, "dump": "ui"}
{"at": 4.5, "dump": "ui"}
{"at": 5, "quit": true})");
  ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
  std::vector<bool> strip;
  for (const auto& ui : r.Records("ui")) {
    bool on = false;
    for (const auto& label : ui["labels"])
      if (label["path"] == "Canvas/TestAdCard/Banner/Label" && label["text"] == "Test banner") on = true;
    strip.push_back(on);
  }
  EXPECT_EQ(strip, (std::vector<bool>{false, true}));
  EXPECT_EQ(Kinds(r, "ad_shown"), std::vector<std::string>{"banner"});
}

TEST(TestAdCard, TakesEveryTapWhileShownAndItsCloseButtonIsReachable) {
  // The win panel's next button under the interstitial: its tap lands on the card, then, once the
  // card is closed, on the button.
  const std::string moves = adrun::WinMoves(1);
  const Played blocked = adrun::Play(kSixOpen, moves + R"({"at": 5.5, "tap": {"button": "ResultPanel.Next"}}
{"at": 7, "quit": true})",
                                  kLevel1);
  ASSERT_EQ(blocked.result.exitCode, 0) << blocked.result.err;
  EXPECT_EQ(blocked.Records("level_setup").size(), 1u) << "a tap on the card reached the game under it";

  const Played closed = adrun::Play(kSixOpen, moves + R"({"at": 5, "tap": {"button": "TestAdCard.Close"}}
{"at": 5.5, "tap": {"button": "ResultPanel.Next"}}
{"at": 7, "quit": true})",
                                 kLevel1);
  ASSERT_EQ(closed.result.exitCode, 0) << closed.result.err;
  const auto setups = closed.Records("level_setup");
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[1]["level"], 2);
}

TEST(TestAdCard, NothingShowsWhenNoAdFills) {
  // Without a fill the adapter keeps asking (at start, for the request, and by its retry schedule);
  // without a connection it asks nothing at all. Either way no card and no banner.
  struct Case {
    const char* mode;
    bool asks;
  };
  for (const Case& c : {Case{"nofill", true}, Case{"offline", false}}) {
    SCOPED_TRACE(c.mode);
    std::vector<std::string> args = kLevel5;
    args.insert(args.end(), {"--ads", c.mode});
    const Played r = adrun::Play(kNoHints, kAskForHint + R"({"at": 2.2, "dump": "ui"}
{"at": 2.5, "ad": "close"}
{"at": 5, "dump": "ui"}
{"at": 5.5, "quit": true})",
                              args);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    EXPECT_EQ(Cards(r), (std::vector<std::set<std::string>>{kNothing, kNothing}));
    EXPECT_TRUE(r.Records("ad_shown").empty());
    const auto rewarded = r.Times("ad_request", "rewarded");
    if (c.asks) {
      EXPECT_GE(rewarded.size(), 3u);
    } else {
      EXPECT_TRUE(r.Records("ad_request").empty());
    }
  }
}

// The RGB of one pixel of a screenshot, or nothing when it cannot be read.
struct Rgb {
  int r = -1, g = -1, b = -1;
};
Rgb PixelAt(const std::string& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return {};
  Rgb out;
  if (s->w == 1080 && s->h == 1920) {
    const auto* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    out = {px[0], px[1], px[2]};
  }
  SDL_FreeSurface(s);
  return out;
}

TEST(TestAdCard, ScreenshotsOfTheCardAndTheNoInternetPanelOverTheHintOfferInEnglishAndArabic) {
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    testsupport::TempDir shots;
    const std::string card = shots.File("card.png"), offline = shots.File("offline.png");
    std::vector<std::string> args = kLevel5;
    args.insert(args.end(), {"--lang", lang, "--screenshot", "3:" + card});
    const Played shown = adrun::Play(kNoHints, kAskForHint + R"({"at": 3.5, "quit": true})", args);
    ASSERT_EQ(shown.result.exitCode, 0) << shown.result.err;
    // The yellow of the "TEST AD" badge, beside its word, on the drawn card.
    const Rgb badge = PixelAt(card, 230, 480);
    EXPECT_GT(badge.r, 220);
    EXPECT_GT(badge.g, 170);
    EXPECT_LT(badge.b, 90);
    EXPECT_GE(badge.b, 0);

    // The offer's failed ad, 2 s after its half-second wait: the notice over the offer.
    args = kLevel5;
    args.insert(args.end(), {"--lang", lang, "--ads", "offline", "--screenshot", "5.5:" + offline});
    const Played noNet = adrun::Play(kNoHints, kAskForHint + R"({"at": 6, "quit": true})", args);
    ASSERT_EQ(noNet.result.exitCode, 0) << noNet.result.err;
    // The blue of the notice's OK button, where the offer's yellow watch button lies under it.
    const Rgb ok = PixelAt(offline, 470, 1160);
    EXPECT_LT(ok.r, 90);
    EXPECT_GT(ok.g, 130);
    EXPECT_GT(ok.b, 200);
  }
}

}  // namespace
