/*
 * Turns the localization JSON into a checked LocalizationConfig. Loading reads the file and hands
 * its text to the parser, which is strict about the language list and lenient about the optional
 * fields. The result is built in a local object and moved out at the end, so a failure leaves the
 * caller's config as it was and only sets the error.
 */
#include "game/localization/LocalizationConfig.h"

#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace game {

// The pointer leads into languageSettings and is valid only until that vector changes.
const LanguageInfo* LocalizationConfig::Find(const std::string& code) const {
  for (const auto& l : languageSettings)
    if (l.language == code) return &l;
  return nullptr;
}

// The code becomes a file name, so dots, slashes and hyphens must not pass: "en" is accepted,
// "pt-br" fails at the hyphen.
bool IsWellFormedLanguageCode(const std::string& code) {
  if (code.empty() || code.size() > 8) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

namespace {
// A missing key and a value of another type both give an empty string, where a direct get would
// throw on the wrong type.
std::string StringOr(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool ParseLocalizationConfig(const std::string& text, LocalizationConfig& out, std::string& error) {
  nlohmann::json j;
  engine::JsonParseError bad;
  if (!engine::ParseJson(text, j, bad)) {
    error = bad.Text();
    return false;
  }
  if (!j.is_object()) {
    error = "localization config is not a JSON object";
    return false;
  }
  LocalizationConfig c;
  if (auto it = j.find("allFonts"); it != j.end() && it->is_array())
    for (const auto& f : *it)
      if (f.is_string()) c.allFonts.push_back(f.get<std::string>());
  // The list must be present but may be empty; Localization::Start handles that case.
  auto langs = j.find("languageSettings");
  if (langs == j.end() || !langs->is_array()) {
    error = "localization config has no languageSettings list";
    return false;
  }
  for (const auto& l : *langs) {
    if (!l.is_object()) {
      error = "a languageSettings entry is not an object";
      return false;
    }
    LanguageInfo info;
    info.language = StringOr(l, "language");
    info.displayName = StringOr(l, "displayName");
    info.defaultFontName = StringOr(l, "defaultFontName");
    if (auto p = l.find("inPanel"); p != l.end() && p->is_boolean()) info.inPanel = p->get<bool>();
    // Also catches an entry with no "language" at all, since StringOr then gave an empty code.
    if (!IsWellFormedLanguageCode(info.language)) {
      error = "language code \"" + info.language + "\" is not lowercase letters";
      return false;
    }
    // Codes must be unique because Find stops at the first match and would hide a later entry.
    if (c.Has(info.language)) {
      error = "language \"" + info.language + "\" is listed twice";
      return false;
    }
    c.languageSettings.push_back(std::move(info));
  }
  c.customSpriteManager = StringOr(j, "customSpriteManager");
  c.customFontManager = StringOr(j, "customFontManager");
  c.customVocabularyManager = StringOr(j, "customVocabularyManager");
  out = std::move(c);
  return true;
}

bool LoadLocalizationConfig(const std::string& assetsDir, LocalizationConfig& out, std::string& error) {
  const std::string path = assetsDir + "/config/localization.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!ParseLocalizationConfig(ss.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace game
