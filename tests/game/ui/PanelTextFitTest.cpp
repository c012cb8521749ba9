// Every text the shipped panels show, in every language, laid out as the game lays it out: the
// label's font and size, wrapped at its width. A translation that runs past its label, a caption
// that takes a second line inside its button, or a word cut in two fails here, not on a phone.
#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "engine/storage/PrefStore.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextAnalysis.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"
#include "game/app/Controller.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/economy/SpinPanel.h"
#include "game/level/GameController.h"
#include "game/level/ResultPanel.h"
#include "game/level/ResultPanelFail.h"
#include "game/localization/LocalizationConfig.h"
#include "game/localization/LocalizationUI.h"
#include "game/services/TestAdCard.h"
#include "game/settings/LanguagePanel.h"
#include "game/settings/SettingPanel.h"
#include "game/ui/GameUI.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What a label shows when its code writes it, not its key: the texts of the current language.
using Texts = std::function<std::vector<std::string>()>;

std::vector<std::string> WinTexts() {
  std::vector<std::string> texts = {game::LocalizedText("/Result/YouWinText", "You win!")};
  // Every main level that has a sentence of its own; the first gap ends them.
  for (int level = 1;; ++level) {
    const std::string text = game::LocalizedText("/EndGame/Level" + std::to_string(level), "");
    if (text.empty()) break;
    texts.push_back(text);
  }
  return texts;
}

std::string LevelWord() { return game::LocalizedText("/Common/LevelText", "Level {0}"); }

// A mode button's caption: locked, when it opens; open, the mode's name.
std::vector<std::string> ModeCaptions() {
  std::vector<std::string> texts(game::Controller::MODE_NAMES.begin() + 1, game::Controller::MODE_NAMES.end());
  for (int opensAt : {16, 26, 36})
    texts.push_back(game::LevelTitle(game::LocalizedText("/Home/ModeOpensAt", "From level {0}"), opensAt));
  return texts;
}

// A day tile's caption, the widest day number of the week.
std::vector<std::string> DayCaptions() {
  return {game::LevelTitle(game::LocalizedText("/Daily/Day", "Day {0}"), 7)};
}

const std::map<std::string, Texts>& CodeWrittenLabels() {
  static const std::map<std::string, Texts> labels = {
      {"GameUI/Bar/Title", [] { return std::vector{game::LevelTitle(LevelWord(), 25), game::LevelTitle(LevelWord(), 100)}; }},
      {"GameUI/Bar/Hint/Count", [] { return std::vector<std::string>{"9", "99"}; }},
      {"ResultPanel/Frame/WinText", WinTexts},
      {"ResultPanel/Frame/IQBadge/IQ", [] { return std::vector<std::string>{"IQ: 0", "IQ: 188.88"}; }},
      {"ResultPanelFail/Frame/Level",
       [] { return std::vector{game::ResultPanelFail::LevelLine(LevelWord(), game::ResultPanelFail::Padded(25))}; }},
      {"ResultPanelFail/Frame/ChallengeLevel",
       [] { return std::vector{game::ResultPanelFail::LevelLine(LevelWord(), "10")}; }},
      {"LevelChallengePanel/Frame/Title", [] {
         return std::vector{game::LocalizedText("/Common/Mode1", ""), game::LocalizedText("/Common/Mode2", ""),
                            game::LocalizedText("/Common/Mode3", "")};
       }},
      {"Home/Play/Label", [] {
         return std::vector{game::LevelTitle(LevelWord(), 25), game::LevelTitle(LevelWord(), 100),
                            game::LocalizedText("/Common/RandomLevel", "")};
       }},
      {"UIDailyGiftPanel/Frame/Days/Day1/Day", DayCaptions},
      {"UIDailyGiftPanel/Frame/Days/Day7/Day", DayCaptions},
      {"UIDailyGiftPanel/Frame/Claim/Countdown", [] { return std::vector<std::string>{"23:59:59"}; }},
      {"Home/Modes/Mode1/Caption", ModeCaptions},
      {"Home/Modes/Mode2/Caption", ModeCaptions},
      {"Home/Modes/Mode3/Caption", ModeCaptions},
      {"TestAdCard/Card/Frame/Format", [] {
         return std::vector{game::LocalizedText(game::TestAdCard::FormatKey(engine::AdFormat::Rewarded), ""),
                            game::LocalizedText(game::TestAdCard::FormatKey(engine::AdFormat::Interstitial), "")};
       }},
      {"TestAdCard/Card/Frame/Countdown", [] {
         std::vector<std::string> texts;
         for (const auto format : {engine::AdFormat::Rewarded, engine::AdFormat::Interstitial})
           for (const bool earned : {false, true}) {
             const auto [key, args] = game::TestAdCard::Countdown({format, 5, 5, earned, true});
             texts.push_back(game::FormatPlaceholders(game::LocalizedText(key, ""), args));
           }
         return texts;
       }},
      {"SpinPanel/Frame/Wheel/Lane0/Panel/Amount", [] {
         return std::vector<std::string>{"+1000", "+50", game::LocalizedText("/Common/FreeHeroText", "")};
       }},
      {"SpinPanel/Frame/Countdown", [] { return std::vector{game::SpinPanel::CountdownText(60)}; }},
      {"SettingPanel/Frame/Version", [] { return std::vector{game::SettingPanel::VersionLine()}; }},
      {"SettingPanel/Frame/Language/Code", [] { return std::vector<std::string>{"EN", "ITA", "ID"}; }},
      {"ResultPanelFail/Frame/Mode", [] {
         return std::vector<std::string>(game::Controller::MODE_NAMES.begin(), game::Controller::MODE_NAMES.end());
       }},
  };
  return labels;
}

// The first row with ink and the one past the last.
std::pair<int, int> InkRows(const SDL_Surface& s) {
  int first = s.h, last = 0;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s.pixels) + y * s.pitch;
    for (int x = 0; x < s.w; ++x)
      if (row[x * 4 + 3] > 0) {  // RGBA32: alpha last in memory
        first = std::min(first, y);
        last = y + 1;
        break;
      }
  }
  return {first, last};
}

// Each unit between line-break opportunities, without the spaces a break drops.
std::vector<std::u32string> Words(const std::u32string& text) {
  std::vector<std::u32string> words;
  size_t start = 0;
  for (size_t paragraph = 0; paragraph <= text.size(); ++paragraph) {
    if (paragraph < text.size() && text[paragraph] != U'\n') continue;
    const std::u32string line = text.substr(start, paragraph - start);
    const std::vector<bool> breaks = engine::LineBreakOpportunities(line);
    size_t from = 0;
    for (size_t i = 1; i <= line.size(); ++i) {
      if (i < line.size() && !breaks[i]) continue;
      size_t end = i;
      while (end > from && engine::IsBreakingSpace(line[end - 1])) --end;
      if (end > from) words.push_back(line.substr(from, end - from));
      from = i;
    }
    start = paragraph + 1;
  }
  return words;
}

class PanelTextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = testsupport::AssetsDir();
    ASSERT_TRUE(fonts.Init(e.assetsDir));
    std::string error;
    ASSERT_TRUE(game::LoadLocalizationConfig(e.assetsDir, config, error)) << error;
    ASSERT_TRUE(game::Localization::Start(e.assetsDir));
    e.SetBuildScenes({"scenes/Main.json"});
    ASSERT_TRUE(e.LoadScene(0, &error)) << error;
    e.Frame(1.0 / 60);
  }
  void TearDown() override {
    game::Localization::Shutdown();
    engine::Instances::Clear();
    engine::SetPrefs(nullptr);
  }

  // The faults of one text on one label, empty when it fits.
  std::string Misfit(const engine::Text& label, const std::string& text) {
    const auto* r = label.gameObject()->GetComponent<engine::RectTransform>();
    if (!r || r->anchorMin != r->anchorMax) return "has no fixed size to check";
    const int width = static_cast<int>(r->sizeDelta.x), height = static_cast<int>(r->sizeDelta.y);
    engine::TextStyle style;
    style.font = label.font;
    style.size = static_cast<int>(std::lround(label.fontSize));
    style.lineSpacing = label.lineSpacing;
    const std::string shown = engine::ScaleSizeTags(text, 1);
    const engine::TextLayout layout = engine::LayoutText(fonts, style, shown, label.wrap ? width : 0);
    if (layout.lines.empty()) return "lays out as nothing in " + style.font;
    std::string faults;
    if (layout.width > width) faults += " " + std::to_string(layout.width) + " wide in " + std::to_string(width) + ";";
    // Up and down, what counts is the ink: a line's box is as tall as its font's ascent and
    // descent, which in some fonts leave room for marks these texts never stack.
    const engine::RenderedText drawn = engine::TextRenderer(fonts).RenderText(style, shown, label.wrap ? width : 0);
    if (!drawn.surface) return "draws nothing in " + style.font;
    const auto [inkTop, inkBottom] = InkRows(*drawn.surface);
    const int vertical = static_cast<int>(label.alignment) / 3;  // top, middle or bottom row of anchors
    const int top = vertical == 0 ? 0 : vertical == 2 ? height - drawn.size.height : (height - drawn.size.height) / 2;
    if (top + inkTop < 0 || top + inkBottom > height)
      faults += " ink " + std::to_string(inkBottom - inkTop) + " high on " + std::to_string(layout.lines.size()) +
                " lines in " + std::to_string(height) + ";";
    const engine::GameObject* parent = label.gameObject()->transform().parent();
    const bool caption = parent && parent->GetComponent<engine::Button>();
    if (caption && layout.lines.size() > 1 && shown.find('\n') == std::string::npos)
      faults += " a caption on " + std::to_string(layout.lines.size()) + " lines (" +
                std::to_string(engine::LayoutText(fonts, style, shown, 0).width) + " wide in one);";
    for (const std::u32string& word : Words(engine::DecodeUtf8(shown))) {
      const std::string utf8 = engine::EncodeUtf8(word);
      if (engine::LayoutText(fonts, style, utf8, 0).width > width) faults += " \"" + utf8 + "\" cut;";
    }
    return faults;
  }

  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  engine::FontLibrary fonts;
  game::LocalizationConfig config;
};

TEST_F(PanelTextFit, EveryPanelsTextsFitTheirLabelsInEveryLanguage) {
  // The panels, and the home screen and the test advertisement, which sit beside them on the canvas.
  engine::GameObject* panels = e.FindByPath("Canvas/Panels");
  engine::GameObject* home = e.FindByPath("Canvas/Home");
  engine::GameObject* ad = e.FindByPath("Canvas/TestAdCard");
  ASSERT_TRUE(panels && home && ad);
  ASSERT_GE(config.languageSettings.size(), 15u);
  for (const auto& language : config.languageSettings) {
    game::Localization::SwitchLanguage(language.language);
    ASSERT_EQ(game::Localization::CurrentLanguage(), language.language);
    int checked = 0;
    std::vector<engine::Text*> labels = panels->GetComponentsInChildren<engine::Text>(true);
    for (engine::GameObject* beside : {home, ad})
      for (engine::Text* t : beside->GetComponentsInChildren<engine::Text>(true)) labels.push_back(t);
    for (engine::Text* label : labels) {
      const std::string full = label->gameObject()->Path();
      const std::string path = full.substr(full.rfind("Canvas/Panels/", 0) == 0 ? 14 : 7);
      std::vector<std::string> texts;
      if (auto found = CodeWrittenLabels().find(path); found != CodeWrittenLabels().end()) {
        // As the panels' code does: the language's own font, then the text.
        label->font = game::LocalizedDefaultFont();
        texts = found->second();
      } else if (auto* key = label->gameObject()->GetComponent<game::LocalizationText>(); key && !key->id.empty()) {
        key->Set(key->id);  // the label's font and text in this language, as the component fills them
        texts = {label->text};
      } else if (path.rfind("LanguagePanel/Frame/Holder/", 0) == 0) {
        // A row's name (written by the panel) or its own-script name, each in the font the row sets.
        const std::string code = path.substr(27, path.find('/', 27) - 27);
        const auto& keys = game::LanguagePanel::Labels();
        static const std::vector<std::string> codes = {"en", "fr", "vi", "es", "gm", "in", "ita",
                                                       "jp", "kr", "ru", "tr", "ar", "pt", "id"};
        const size_t row = std::find(codes.begin(), codes.end(), code) - codes.begin();
        if (row >= codes.size()) continue;
        texts = {path.ends_with("/Name") ? keys[row] : label->text};
      } else {
        continue;  // written by code with text of its own (numbers, times), which the other tests cover
      }
      for (const std::string& text : texts) {
        ++checked;
        const std::string misfit = Misfit(*label, text);
        EXPECT_TRUE(misfit.empty()) << language.language << " " << path << " \"" << text << "\" (" << label->font
                                    << " " << label->fontSize << "):" << misfit;
      }
    }
    EXPECT_GT(checked, 40) << language.language << ": the panels' labels were not found";
  }
}

// The lose panel's reason, in every mode, lies clear of every button shown with it (challenge
// modes add a "Main levels" button under the level number). The panel's children are placed on
// the frame's centre or its bottom edge, so their boxes are read off directly.
TEST_F(PanelTextFit, TheLoseReasonClearsEveryButtonInEveryMode) {
  engine::GameObject* frame = e.FindByPath("Canvas/Panels/ResultPanelFail/Frame");
  game::ResultPanelFail* panel = game::ResultPanelFail::Instance();
  game::GameController* gc = game::GameController::Instance();
  ASSERT_TRUE(frame && panel && gc);
  const engine::Vec2 size = frame->GetComponent<engine::RectTransform>()->sizeDelta;
  struct Box {
    float x0, y0, x1, y1;
  };
  auto box = [&](engine::GameObject* g) {
    const auto* r = g->GetComponent<engine::RectTransform>();
    const engine::Vec2 c{(r->anchorMin.x - 0.5f) * size.x + r->anchoredPosition.x,
                         (r->anchorMin.y - 0.5f) * size.y + r->anchoredPosition.y};
    return Box{c.x - r->sizeDelta.x / 2, c.y - r->sizeDelta.y / 2, c.x + r->sizeDelta.x / 2, c.y + r->sizeDelta.y / 2};
  };
  for (game::GameMode mode : {game::GameMode::Mode0, game::GameMode::Mode1, game::GameMode::Mode2, game::GameMode::Mode3}) {
    SCOPED_TRACE(static_cast<int>(mode));
    gc->currentMode = mode;
    panel->SetUp(3);
    engine::GameObject* reason = e.FindByPath("Canvas/Panels/ResultPanelFail/Frame/Reason");
    ASSERT_TRUE(reason);
    const Box r = box(reason);
    for (engine::GameObject* other : frame->transform().children()) {
      if (other == reason || !other->activeSelf()) continue;
      if (!other->GetComponent<engine::Button>()) continue;
      const Box o = box(other);
      const bool apart = r.x1 <= o.x0 || o.x1 <= r.x0 || r.y1 <= o.y0 || o.y1 <= r.y0;
      EXPECT_TRUE(apart) << "the reason overlaps " << other->name;
    }
  }
}

// The check itself: a text it must refuse on a label of the win panel's size.
TEST_F(PanelTextFit, TheCheckRefusesWhatOverflows) {
  engine::GameObject* caption = e.FindByPath("Canvas/Panels/ResultPanel/Frame/Next/Label");
  engine::GameObject* body = e.FindByPath("Canvas/Panels/ResultPanel/Frame/WinText");
  ASSERT_TRUE(caption && body);
  engine::Text& next = *caption->GetComponent<engine::Text>();
  engine::Text& win = *body->GetComponent<engine::Text>();
  const struct {
    engine::Text* label;
    const char* text;
    const char* fault;
  } cases[] = {
      {&next, "Next", ""},
      {&next, "Next level please", "a caption on"},
      {&next, "Supercalifragilistic", "cut"},
      {&win, "Smooth! Nothing can stop you.", ""},
      {&win, "Smooth! Nothing can stop you. Nothing at all, not a wall, not a dog, not a guard.", "high on"},
  };
  for (const auto& c : cases) {
    const std::string misfit = Misfit(*c.label, c.text);
    if (*c.fault == '\0') EXPECT_EQ(misfit, "") << c.text;
    else EXPECT_NE(misfit.find(c.fault), std::string::npos) << c.text << ":" << misfit;
  }
}

}  // namespace
