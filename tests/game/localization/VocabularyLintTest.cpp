// Checks the shipped vocabularies against English and against what the code and the scenes ask
// for, so that a missing or mistranslated key shows up here rather than as a blank label.
#include "game/localization/LocalizationConfig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::pair<std::string, std::string>>;  // key → (text, font)

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
  // On failure the output keeps the characters decoded before the bad byte, so callers should use
  // it only after true.
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xC3 gives 1, 0xE1 gives 2 and 0xF0 gives 3. A
    // stray continuation byte such as 0x80, or 0xFF, matches none of the patterns and gives -1.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // The second half catches a text cut off inside a character: 0xC3 as the last byte wants one
    // more, and i + 1 is already the size.
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) return false;
    // Keeps the payload bits of the lead byte, the mask being 0x1F, 0x0F or 0x07 for one, two or
    // three following bytes.
    char32_t c = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cb & 0xC0) != 0x80) return false;
      // Each following byte adds six bits. For C3 A9 the lead leaves 3, which becomes 0xC0 after
      // the shift, and 0x29 makes it 0xE9, the letter é.
      c = (c << 6) | (cb & 0x3F);
    }
    out.push_back(c);
    i += static_cast<size_t>(n) + 1;
  }
  return true;
}

bool IsLatinLetter(char32_t c) {
  // The two values cut out are the multiplication and division signs, which sit among the Latin-1
  // letters. The last range holds the stacked Vietnamese letters.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
         (c >= 0x1E00 && c <= 0x1EFF);
}

// Not composed: a combining accent right after a Latin letter has a precomposed form in every
// case our languages use (the Vietnamese tone marks among them), so NFC text never holds one.
bool LooksComposed(const std::vector<char32_t>& text) {
  // Starts at 1 because an accent is judged by the character before it. The letter a followed by
  // U+0300 fails, while the single character U+00E0 passes.
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] >= 0x300 && text[i] <= 0x36F && IsLatinLetter(text[i - 1])) return false;
  return true;
}

// A multiset ignores order but counts repeats: "{1} of {0}" matches "{0} of {1}", which a
// translation may need, while a text using {0} twice does not match one using it once.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex re(R"(\{\d+\})");
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// Brings a key to the form in which vocabularies store it: "/Common/OkText" becomes
// "Common/OkText". Slashes inside stay.
std::string Canonical(std::string key) {
  while (!key.empty() && key.front() == '/') key.erase(0, 1);
  while (!key.empty() && key.back() == '/') key.pop_back();
  return key;
}

// The code is the file's name without extension, and the keys are expected in canonical form.
struct Vocabulary {
  std::string code;
  Entries entries;
};

// Works on what it is given and reads no files, so it can be tested with made-up vocabularies. It
// collects every problem instead of stopping at the first.
std::vector<std::string> Lint(const std::vector<Vocabulary>& vocabularies, const std::set<std::string>& fonts,
                              const std::set<std::string>& askedKeys) {
  std::vector<std::string> problems;
  // Points into the caller's vector and stays null when there is no English, in which case just
  // the encoding and font checks run.
  const Vocabulary* en = nullptr;
  for (const auto& v : vocabularies)
    if (v.code == "en") en = &v;
  std::vector<char32_t> decoded;
  for (const auto& v : vocabularies) {
    for (const auto& [key, value] : v.entries) {
      const std::string where = v.code + " " + key + ": ";
      if (!DecodeUtf8(value.first, decoded)) problems.push_back(where + "not UTF-8");
      else if (!LooksComposed(decoded)) problems.push_back(where + "not NFC (a decomposed accent)");
      // An empty font means that the entry names none, which is allowed.
      if (!value.second.empty() && !fonts.count(value.second))
        problems.push_back(where + "font " + value.second + " is not in fonts.json");
      if (!en) continue;
      auto e = en->entries.find(key);
      if (e == en->entries.end()) {
        problems.push_back(where + "not an English key");
        // Without an English text there is nothing to compare placeholders or line breaks with.
        continue;
      }
      if (Placeholders(value.first) != Placeholders(e->second.first))
        problems.push_back(where + "placeholders differ from English");
      if (std::count(value.first.begin(), value.first.end(), '|') !=
          std::count(e->second.first.begin(), e->second.first.end(), '|'))
        problems.push_back(where + "line breaks (|) differ from English");
    }
    // The other direction: English keys that this vocabulary lacks. English itself passes through
    // here too and finds nothing missing.
    if (en)
      for (const auto& [key, value] : en->entries)
        if (!v.entries.count(key)) problems.push_back(v.code + " " + key + ": missing");
  }
  // Asked keys are checked against English alone, since the loop above already holds the other
  // vocabularies to the English keys.
  if (en)
    for (const auto& key : askedKeys)
      if (!en->entries.count(Canonical(key))) problems.push_back("en " + key + ": asked for but missing");
  return problems;
}

bool ReadVocabulary(const fs::path& path, Vocabulary& out, std::string& error) {
  // With exceptions switched off, broken JSON comes back as a discarded value and turns into an
  // error message.
  auto j = nlohmann::json::parse(testsupport::ReadFile(path.string()), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("entries") || !j["entries"].is_object()) {
    error = path.string() + ": not a vocabulary";
    return false;
  }
  out.code = path.stem().string();
  // A missing language field reads as an empty string and fails here too. The check catches a
  // vocabulary copied to a new name without changing its header.
  if (j.value("language", std::string()) != out.code) {
    error = path.string() + ": \"language\" is not " + out.code;
    return false;
  }
  // An entry is either a plain string or an object with a text and an optional font. Anything else
  // ends the reading, with the entries before it already stored in the output.
  for (const auto& [key, value] : j["entries"].items()) {
    if (value.is_string()) out.entries[Canonical(key)] = {value.get<std::string>(), ""};
    else if (value.is_object() && value.contains("text") && value["text"].is_string())
      out.entries[Canonical(key)] = {value["text"].get<std::string>(), value.value("font", std::string())};
    else {
      error = path.string() + ": " + key + " has no text";
      return false;
    }
  }
  return true;
}

std::set<std::string> FontNames() {
  std::set<std::string> names;
  auto j = nlohmann::json::parse(testsupport::ReadFile(testsupport::AssetsDir() + "/config/fonts.json"));
  for (const auto& [name, font] : j["fonts"].items()) names.insert(name);
  return names;
}

// Keys written in the game's code ("/Group/Key" literals not continued by + at run time) and the
// ids of the localized components in the scenes, levels and templates.
std::set<std::string> AskedKeys() {
  std::set<std::string> keys;
  // The second group matches when a plus sign follows the literal. Such a key is completed at run
  // time, so its written part is no key to look for. The raw string has its own delimiter because
  // the pattern contains a closing parenthesis followed by a quote.
  static const std::regex literal(R"re("(/[A-Z][A-Za-z0-9]*/[A-Za-z0-9_]+)"(\s*\+)?)re");
  for (const auto& f : fs::recursive_directory_iterator(testsupport::SourceDir() + "/game")) {
    if (f.path().extension() != ".cpp") continue;
    const std::string text = testsupport::ReadFile(f.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
      if (!(*it)[2].matched) keys.insert((*it)[1].str());
  }
  // Held in a std::function because the lambda has to call itself by name for nested objects and
  // arrays.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      const std::string type = j.value("type", std::string());
      if ((type == "LocalizationText" || type == "LocalizationText2d" || type == "LocalizationImage") &&
          !j.value("id", std::string()).empty())
        keys.insert(j["id"].get<std::string>());
      for (const auto& [k, v] : j.items()) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  for (const auto& f : fs::recursive_directory_iterator(testsupport::SourceDir() + "/assets")) {
    if (f.path().extension() != ".json") continue;
    auto j = nlohmann::json::parse(testsupport::ReadFile(f.path().string()), nullptr, false);
    // Files that are not valid JSON are passed over here and ask for no keys.
    if (!j.is_discarded()) walk(j);
  }
  return keys;
}

TEST(VocabularyLint, ShippedVocabulariesAreCompleteAndConsistent) {
  game::LocalizationConfig config;
  std::string error;
  ASSERT_TRUE(game::LoadLocalizationConfig(testsupport::AssetsDir(), config, error)) << error;
  const std::set<std::string> fonts = FontNames();
  for (const auto& f : config.allFonts) EXPECT_TRUE(fonts.count(f)) << "config font " << f;
  for (const auto& l : config.languageSettings)
    EXPECT_TRUE(l.defaultFontName.empty() || fonts.count(l.defaultFontName)) << l.language << " " << l.defaultFontName;

  std::vector<Vocabulary> vocabularies;
  const fs::path dir = testsupport::AssetsDir() + "/locales";
  // Without a locales folder the list stays empty and Lint has nothing to report.
  if (fs::is_directory(dir))
    for (const auto& f : fs::directory_iterator(dir)) {
      if (f.path().extension() != ".json") continue;
      Vocabulary v;
      ASSERT_TRUE(ReadVocabulary(f.path(), v, error)) << error;
      EXPECT_TRUE(config.Has(v.code)) << f.path() << " is no configured language";
      vocabularies.push_back(std::move(v));
    }
  // Each problem becomes a failure of its own, so one run shows them all.
  for (const auto& p : Lint(vocabularies, fonts, AskedKeys())) ADD_FAILURE() << p;
}

TEST(VocabularyLint, CatchesTheUsualMistakes) {
  Vocabulary en{"en", {{"Common/LevelText", {"Level {0}", ""}}, {"Rate/Enjoy", {"Enjoying|the game?", ""}},
                       {"Common/OkText", {"OK", ""}}}};
  // The split literals matter: a hex escape swallows all hex digits after it, so the c of "ch"
  // written directly after \x81 would become part of the number.
  Vocabulary vi{"vi",
                {{"Common/LevelText", {"Cấp {0}", ""}},                  // composed: fine
                 {"Rate/Enjoy", {"Ba\xCC\x80" "n thi\xCC\x81" "ch kho\xCC\x82\xCC\x81" "ng?", ""}},  // decomposed, and no |
                 {"Common/Extra", {"x", ""}}}};
  // Three separate faults: the first entry lost its {0} and names an unknown font, and 0xFF can
  // begin no UTF-8 character.
  Vocabulary fr{"fr", {{"Common/LevelText", {"Niveau", "NoSuchFont"}}, {"Rate/Enjoy", {"Ça|vous plaît ?", ""}},
                       {"Common/OkText", {"\xFF", ""}}}};
  auto problems = Lint({en, vi, fr}, {"NotoSans-Bold"}, {"/Common/OkText", "/Tutorial/Tut1"});
  // Compared as a set, so the order of the reports is free, but an unexpected extra report fails
  // just like a missing one.
  std::set<std::string> got(problems.begin(), problems.end());
  const std::set<std::string> expected = {
      "vi Rate/Enjoy: not NFC (a decomposed accent)",
      "vi Rate/Enjoy: line breaks (|) differ from English",
      "vi Common/Extra: not an English key",
      "vi Common/OkText: missing",
      "fr Common/LevelText: font NoSuchFont is not in fonts.json",
      "fr Common/LevelText: placeholders differ from English",
      "fr Common/OkText: not UTF-8",
      "en /Tutorial/Tut1: asked for but missing",
  };
  EXPECT_EQ(got, expected);
}

}  // namespace
