/*
 * Exercises the localization system against a small configuration and two vocabularies written to
 * a temporary folder. The fixture installs an in-memory preference store and a fake device locale,
 * both process-wide, and takes them out again after the test. A typical test starts the
 * localization, switches language and then looks at entries, fonts, stored preferences or the
 * components that follow the language. The later tests need no fixture: they check sprite
 * reference counting and the parsing of the configuration, including the shipped one.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationUI.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::Localization;

// English (the fallback) and French have vocabularies, the others none.
class LocalizationTest : public ::testing::Test {
 protected:
  // The store and locale source go in before a test calls Start, because the first start reads
  // both to choose a language. Vietnamese, German and Chinese are configured but get no vocabulary
  // file, which the fallback tests rely on.
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    game::SetDeviceLocaleSource([this] { return deviceLocale; });
    testsupport::WriteFile(dir.File("config/localization.json"), R"({
      "languageSettings": [
        {"language": "en", "displayName": "English", "defaultFontName": "NotoSans-Bold"},
        {"language": "fr", "displayName": "French", "defaultFontName": "NotoSans-Regular"},
        {"language": "vi", "displayName": "Vietnamese"},
        {"language": "gm", "displayName": "German"},
        {"language": "cn", "displayName": "Chinese", "defaultFontName": "NotoSansCJKsc-Bold", "inPanel": false}],
      "allFonts": ["NotoSans-Bold", "NotoSans-Regular", "NotoSansCJKsc-Bold", "NotoSansArabic-Bold"]})");
    testsupport::WriteFile(dir.File("locales/en.json"), R"({"language": "en", "entries": {
      "/Common/LevelText": "Level {0}", "/Common/OK": "OK", "/Rate/EnjoyText": "Enjoying|the game?",
      "/Art/Logo": "art/logo_en.png",
      "/Common/Arabic": {"text": "Arabic", "font": "NotoSansArabic-Bold"}}})");
    testsupport::WriteFile(dir.File("locales/fr.json"), R"({"language": "fr", "entries": {
      "/Common/LevelText": "Niveau {0}", "/Art/Logo": "art/logo_fr.png"}})");
    testsupport::WriteFile(dir.File("art/logo_en.png"), "png");
    testsupport::WriteFile(dir.File("art/logo_fr.png"), "png");
  }
  // The globals point into this fixture: the locale source captures it and the preferences belong
  // to it. They are detached here, while the members are still alive.
  void TearDown() override {
    Localization::Shutdown();
    game::SetDeviceLocaleSource(nullptr);
    engine::SetPrefs(nullptr);
  }
  // A failed ASSERT returns from this helper and not from the test that called it, so the test
  // carries on with its own checks.
  void Start() { ASSERT_TRUE(Localization::Start(dir.path())); }
  // Looks the key up without a label, so no component's font is touched.
  std::string Text(const std::string& key, const std::string& def = "") {
    return Localization::GetEntry(nullptr, key, def).Content;
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  std::string deviceLocale = "en_US.UTF-8";
};

TEST_F(LocalizationTest, KeysWithOrWithoutSlashesFindTheSameEntry) {
  Start();
  // Slashes at the ends do not count, however many there are, while the one between group and key
  // does.
  for (const char* key : {"/Common/LevelText", "Common/LevelText", "/Common/LevelText/", "//Common/LevelText//"})
    EXPECT_EQ(Text(key), "Level {0}") << key;
  EXPECT_EQ(Text("/Rate/EnjoyText"), "Enjoying\nthe game?") << "| is a line break";
  // A miss hands back the caller's default and leaves ID and font empty, which is how it can be
  // told from a hit.
  auto miss = Localization::GetEntry(nullptr, "/Common/Nope", "Fallback");
  EXPECT_EQ(miss.Content, "Fallback");
  EXPECT_EQ(miss.ID, "");
  EXPECT_EQ(miss.FontName, "");
}

TEST_F(LocalizationTest, BeforeStartLookupsAnswerTheirDefaults) {
  EXPECT_EQ(Text("/Common/OK", "Okay"), "Okay");
  EXPECT_EQ(Localization::CurrentLanguage(), "");
}

TEST_F(LocalizationTest, FirstStartPicksTheLanguageOfTheDevice) {
  struct Case {
    const char* locale;
    const char* written;  // "" = Language stays unwritten
  };
  // French is configured and has a vocabulary, yet it is not chosen by itself and leaves the
  // preference unwritten, as does Portuguese, which is not configured here. Both Chinese spellings
  // give cn, German gives the table's own code gm, and the bare C locale writes en.
  for (Case c : {Case{"fr_FR.UTF-8", ""}, Case{"zh_CN.UTF-8", "cn"}, Case{"zh-Hant", "cn"}, Case{"de_DE.UTF-8", "gm"},
                 Case{"pt_BR.UTF-8", ""}, Case{"vi_VN", "vi"}, Case{"C", "en"}}) {
    // The choice is made while FirstLang is unset, so the store is emptied to make every row a
    // first start.
    store->DeleteAll();
    deviceLocale = c.locale;
    Start();
    EXPECT_EQ(store->GetInt("FirstLang"), 1) << c.locale;
    EXPECT_EQ(store->HasKey("Language"), *c.written != '\0') << c.locale;
    // Reading with the default en covers the rows that write nothing as well.
    EXPECT_EQ(store->GetString("Language", "en"), *c.written ? c.written : "en") << c.locale;
  }
}

// The first start sets FirstLang without writing Language. Chinese would have been written on a
// first start, as the table above shows, so its absence proves that the second start skipped the
// choice.
TEST_F(LocalizationTest, TheFirstChoiceIsMadeOnce) {
  deviceLocale = "fr_FR";
  Start();
  deviceLocale = "zh_CN";
  Start();
  EXPECT_FALSE(store->HasKey("Language")) << "a second start does not choose again";
  EXPECT_EQ(Localization::CurrentLanguage(), "en");
}

TEST_F(LocalizationTest, TheStoredLanguageAppliesAtStartAndAForeignOneIsIgnored) {
  store->SetInt("FirstLang", 1);
  store->SetString("Language", "fr");
  Start();
  EXPECT_EQ(Localization::CurrentLanguage(), "fr");
  EXPECT_EQ(Text("/Common/LevelText"), "Niveau {0}");
  EXPECT_EQ(Localization::CurrentDefaultFont(), "NotoSans-Regular");

  // A path, a code that is not in the table (German is gm there) and an empty string. All three
  // end in English with its vocabulary loaded.
  for (const char* bad : {"../../config/localization", "de", ""}) {
    store->SetString("Language", bad);
    Start();
    EXPECT_EQ(Localization::CurrentLanguage(), "en") << bad;
    EXPECT_EQ(Text("/Common/LevelText"), "Level {0}") << bad;
  }
}

// The switch itself succeeds for vi, and the missing vocabulary shows at the next lookup, which
// switches to the first configured language. The count runs 1 for vi, 2 for the fallback, 3 for xx
// and 4 for its fallback.
TEST_F(LocalizationTest, ALanguageWithoutVocabularyFallsBackToTheFirstOnTheNextLookup) {
  Start();
  int calls = 0;
  auto id = Localization::AddOnSwitchLanguageDelegate([&] { ++calls; });
  Localization::SwitchLanguage("vi");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Localization::CurrentLanguage(), "vi");
  EXPECT_EQ(Localization::CurrentDefaultFont(), "") << "vi names no font";
  EXPECT_EQ(Text("/Common/OK"), "OK");
  EXPECT_EQ(Localization::CurrentLanguage(), "en");
  EXPECT_EQ(calls, 2) << "the fallback switch calls back too";
  Localization::SwitchLanguage("xx");  // not configured at all
  EXPECT_EQ(Text("/Common/OK"), "OK");
  EXPECT_EQ(calls, 4);
  // The callback holds a reference to the local counter, so it has to come off the list before the
  // test body ends.
  Localization::RemoveOnSwitchLanguageDelegate(id);
}

TEST_F(LocalizationTest, AFallbackWithoutVocabularyDoesNotSwitchAgain) {
  // Removed before Start, so that even the fallback has nothing to load. Start must still succeed.
  std::filesystem::remove(dir.File("locales/en.json"));
  Start();
  int calls = 0;
  // The lookup inside the callback is the danger: if a lookup during the fallback switch started
  // another fallback, the two would call each other without end.
  auto id = Localization::AddOnSwitchLanguageDelegate([&] {
    ++calls;
    Text("/Common/OK");  // a callback that looks up while nothing is loaded
  });
  EXPECT_EQ(Text("/Common/OK", "dflt"), "dflt");
  EXPECT_EQ(Text("/Common/OK", "dflt"), "dflt");
  EXPECT_EQ(calls, 1) << "one fallback attempt, no recursion";
  Localization::SwitchLanguage("fr");
  EXPECT_EQ(Text("/Common/LevelText"), "Niveau {0}");
  Localization::RemoveOnSwitchLanguageDelegate(id);
}

TEST_F(LocalizationTest, FontsByName) {
  // Chinese needs a vocabulary of its own here. Without one the last lookup would fall back to
  // English and the label would get the English font.
  testsupport::WriteFile(dir.File("locales/cn.json"), R"({"language": "cn", "entries": {"/Common/OK": "OK"}})");
  Start();
  EXPECT_EQ(Localization::GetFont(""), "NotoSans-Bold");
  EXPECT_EQ(Localization::GetFont("NoSuchFont"), "NotoSans-Bold");
  EXPECT_EQ(Localization::GetFont("NotoSansArabic-Bold"), "NotoSansArabic-Bold");
  EXPECT_EQ(Localization::GetEntry(nullptr, "/Common/Arabic").FontName, "NotoSansArabic-Bold");
  Localization::SwitchLanguage("cn");
  EXPECT_EQ(Localization::GetFont(""), "NotoSansCJKsc-Bold");
  engine::Engine e;
  engine::Text* label = e.CreateGameObject("L")->AddComponent<engine::Text>();
  label->font = "Other";
  Localization::GetEntry(label, "/Common/OK");
  EXPECT_EQ(label->font, "NotoSansCJKsc-Bold") << "a label passed gets the default font";
}

TEST_F(LocalizationTest, CallbacksRunOverASnapshotOfTheList) {
  Start();
  std::vector<std::string> log;
  // Declared before the first callback because it captures both by reference, and b gets its value
  // after that callback is registered. Zero also marks c as not added yet, so the second switch
  // does not add it again.
  Localization::CallbackId b = 0, c = 0;
  auto a = Localization::AddOnSwitchLanguageDelegate([&] {
    log.push_back("a");
    Localization::RemoveOnSwitchLanguageDelegate(b);
    if (!c) c = Localization::AddOnSwitchLanguageDelegate([&] { log.push_back("c"); });
  });
  b = Localization::AddOnSwitchLanguageDelegate([&] { log.push_back("b"); });
  Localization::SwitchLanguage("fr");
  EXPECT_EQ(log, (std::vector<std::string>{"a"})) << "b was removed during the walk, c added during it";
  Localization::SwitchLanguage("en");
  // In the second walk a runs again, its removal of b finds nothing, and c, now on the list from
  // the start, runs as well.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "c"}));
  Localization::RemoveOnSwitchLanguageDelegate(a);
  Localization::RemoveOnSwitchLanguageDelegate(c);
}

TEST_F(LocalizationTest, TextComponentsFollowTheLanguage) {
  Start();
  engine::Engine e;
  // The object is switched off while it is put together, so the localized component comes alive
  // with its id, flag and params already set. Added to an active object it could start with an
  // empty id.
  auto make = [&](const char* name, const char* key, bool atRuntime, std::vector<std::string> params) {
    engine::GameObject* o = e.CreateGameObject(name);
    o->SetActive(false);
    auto* t = o->AddComponent<engine::Text>();
    t->text = "editor text";
    t->font = "EditorFont";
    auto* l = o->AddComponent<game::LocalizationText>();
    l->id = key;
    l->setAtRuntime = atRuntime;
    l->params = std::move(params);
    o->SetActive(true);
    return t;
  };
  engine::Text* level = make("Level", "/Common/LevelText", false, {"7"});
  engine::Text* later = make("Later", "/Common/LevelText", true, {});
  engine::Text* gone = make("Gone", "/Common/OK", false, {});
  EXPECT_EQ(level->text, "Level 7");
  EXPECT_EQ(level->font, "NotoSans-Bold");
  EXPECT_EQ(later->text, "editor text") << "a runtime key waits for code";
  EXPECT_EQ(later->font, "EditorFont");
  EXPECT_EQ(gone->text, "OK");

  engine::Text* missing = make("Missing", "/Common/NotInAnyVocabulary", false, {});
  EXPECT_EQ(missing->text, "editor text") << "a missing key keeps the scene's wording";

  e.Destroy(gone->gameObject());
  // The frame lets the destruction take effect before the language changes.
  e.Frame(1.0 / 60);
  Localization::SwitchLanguage("fr");  // the destroyed one must not be called back (ASan watches)
  EXPECT_EQ(level->text, "Niveau 7");
  EXPECT_EQ(level->font, "NotoSans-Regular");
  EXPECT_EQ(later->text, "editor text");

  // Setting a key from code also starts the following: the later switch to English rewrites the
  // label with the parameter kept from this call.
  later->gameObject()->GetComponent<game::LocalizationText>()->SetWithParams("/Common/LevelText", {"3"});
  EXPECT_EQ(later->text, "Niveau 3");
  Localization::SwitchLanguage("en");
  EXPECT_EQ(later->text, "Level 3");
}

TEST_F(LocalizationTest, ImageComponentShowsTheSpriteOfTheLanguage) {
  Start();
  engine::Engine e;
  engine::GameObject* o = e.CreateGameObject("Logo");
  o->SetActive(false);
  auto* img = o->AddComponent<engine::Image>();
  o->AddComponent<game::LocalizationImage>()->id = "/Art/Logo";
  o->SetActive(true);
  EXPECT_EQ(img->sprite.path, "art/logo_en.png");
  Localization::SwitchLanguage("fr");
  EXPECT_EQ(img->sprite.path, "art/logo_fr.png");
  // A key that yields no sprite clears the picture rather than leaving the logo of the previous
  // language.
  o->GetComponent<game::LocalizationImage>()->Set("/Common/OK");  // "OK" is no sprite
  EXPECT_TRUE(img->sprite.empty());
}

// The two loads of the same path count as two references, given back one at a time. The callbacks
// have already run when the total is checked, with no frame in between, and the 100 would show up
// if the missing file called back.
TEST(DefaultSpriteManager, CountsAsynchronousLoadsUntilUnloaded) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("art/a.png"), "png");
  game::DefaultSpriteManager m;
  m.Init({dir.path(), nullptr});
  int got = 0;
  m.GetSpriteAsync("art/a.png", [&](const std::string& s) { got += s == "art/a.png"; });
  m.GetSpriteAsync("art/a.png", [&](const std::string&) { ++got; });
  m.GetSpriteAsync("art/missing.png", [&](const std::string&) { got += 100; });
  EXPECT_EQ(got, 2) << "a failed load does not call back";
  m.UnloadSprite("art/a.png");
  EXPECT_EQ(m.ReferenceCount("art/a.png"), 1);
  m.UnloadSprite("art/a.png");
  EXPECT_EQ(m.ReferenceCount("art/a.png"), 0);
  m.UnloadSprite("art/a.png");  // not counted: ignored
  EXPECT_EQ(m.GetSprite("../outside.png"), "");
}

TEST(LocalizationConfig, RejectsCodesThatAreNotPlainLetters) {
  game::LocalizationConfig c;
  std::string error;
  // A path, capitals, nothing at all, a space and a slash: one kind of unfit character in most
  // rows, so that no single check can reject them all by luck.
  for (const char* code : {"../en", "EN", "", "e n", "en/x"}) {
    std::string text = std::string(R"({"languageSettings": [{"language": ")") + code + R"("}]})";
    EXPECT_FALSE(game::ParseLocalizationConfig(text, c, error)) << code;
  }
  // Two settings with one code are refused as well, since a lookup by code could not tell them
  // apart.
  EXPECT_FALSE(game::ParseLocalizationConfig(R"({"languageSettings": [{"language": "en"}, {"language": "en"}]})", c,
                                             error));
  EXPECT_TRUE(game::ParseLocalizationConfig(R"({"languageSettings": [{"language": "ita"}]})", c, error)) << error;
}

TEST(LocalizationConfig, TheShippedTableListsTheLanguagesInPanelOrderWithChineseHidden) {
  game::LocalizationConfig c;
  std::string error;
  ASSERT_TRUE(game::LoadLocalizationConfig(testsupport::AssetsDir(), c, error)) << error;
  std::string codes;
  // Hidden languages are left out of the string, so cn has to be looked up on its own below.
  for (const auto& l : c.languageSettings)
    if (l.inPanel) codes += l.language + " ";
  EXPECT_EQ(codes, "en fr vi es gm in ita jp kr ru tr ar pt id ");
  ASSERT_NE(c.Find("cn"), nullptr);
  EXPECT_FALSE(c.Find("cn")->inPanel);
  EXPECT_EQ(c.languageSettings.front().language, "en") << "the fallback";
}

}  // namespace
