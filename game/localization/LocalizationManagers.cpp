/*
 * Supplies the default vocabulary, font and sprite managers and works out a new player's language
 * from the device locale. The vocabulary manager makes that choice once, during Init, and reads
 * each language's file when it is first asked for. The font manager answers only with fonts the
 * config lists, and the sprite manager checks that a file exists and counts the requests for it.
 * All three signal a miss with an empty or null result, which the caller turns into a fallback.
 */
#include "game/localization/LocalizationManagers.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefKeys.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game {

// ---- device language ----

std::string FirstLanguageForLocale(const std::string& locale) {
  // "zh_TW.UTF-8" → "zh"; "pt-BR" → "pt"; "C" / "POSIX" are an English system.
  std::string lang;
  // Lowercases ASCII by hand, so the result does not depend on the process's C locale.
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
    lang += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // Left is the device's language, right the game's own code, which often differs ("ja" gives
  // "jp"). A language not listed, such as "pt", gives an empty string, and the stored choice is
  // then left alone.
  static const std::map<std::string, std::string> kChoices = {
      {"en", "en"}, {"c", "en"},   {"posix", "en"}, {"vi", "vi"}, {"zh", "cn"}, {"es", "es"},
      {"de", "gm"}, {"it", "ita"}, {"ja", "jp"},    {"ko", "kr"}, {"ru", "ru"}};
  auto it = kChoices.find(lang);
  return it == kChoices.end() ? std::string() : it->second;
}

std::string DeviceLocaleFromEnvironment() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    std::string s(v);
    // LANGUAGE may hold a list in order of preference: "de:en" gives "de". With ":en" the first
    // item is empty and the loop goes on to LC_ALL.
    if (std::string_view(name) == "LANGUAGE") s = s.substr(0, s.find(':'));
    if (!s.empty()) return s;
  }
  return {};
}

namespace {
// A function-local static, so it is ready on first use, whatever the order of static
// initialisation.
std::function<std::string()>& LocaleSource() {
  static std::function<std::string()> source;
  return source;
}

bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string TrimSlashes(const std::string& id) {
  size_t b = id.find_first_not_of('/');
  if (b == std::string::npos) return {};
  size_t e = id.find_last_not_of('/');
  return id.substr(b, e - b + 1);
}
}  // namespace

void SetDeviceLocaleSource(std::function<std::string()> source) { LocaleSource() = std::move(source); }

// An empty source, as at the start or after setting an empty function, means the environment is
// asked.
std::string DeviceLocale() { return LocaleSource() ? LocaleSource()() : DeviceLocaleFromEnvironment(); }

// ---- vocabularies ----

void DefaultVocabularyManager::Init(const LocalizationContext& context) {
  context_ = context;
  // With no store there is neither a choice to read nor a place to record one, so device detection
  // is skipped.
  if (!engine::HasPrefs()) {
    Load(std::string(PrefKeys::Language.def));
    return;
  }
  if (Pref::Get(PrefKeys::FirstLang) == 0) {
    const std::string code = FirstLanguageForLocale(DeviceLocale());
    // Only a language we ship is written: the choice must name a vocabulary that exists.
    if (!code.empty() && context_.config && context_.config->Has(code)) Pref::Set(PrefKeys::Language, code);
    // Set even when the device's language is not offered: detection happens once, and later starts
    // do not overwrite what the player has chosen.
    Pref::Set(PrefKeys::FirstLang, 1);
  }
  // Read only after the block above, which may just have written it.
  const std::string stored = Pref::Get(PrefKeys::Language);
  Load(context_.config && context_.config->Has(stored) ? stored : std::string(PrefKeys::Language.def));
}

const VocabularyMap* DefaultVocabularyManager::GetByLanguage(const std::string& language) {
  auto it = languageToEntryMap_.find(language);
  if (it != languageToEntryMap_.end()) return &it->second;
  // Load adds the vocabulary to the map, hence the second find; a language that failed before is
  // refused without another read.
  if (!Load(language)) return nullptr;
  it = languageToEntryMap_.find(language);
  return it == languageToEntryMap_.end() ? nullptr : &it->second;
}

bool DefaultVocabularyManager::Load(const std::string& language) {
  // The code becomes part of a file path: only configured codes (lowercase letters) get that far.
  if (!context_.config || !context_.config->Has(language)) return false;
  // Marked as tried before the file is read, so a missing or broken file costs one attempt per
  // manager. Repeat calls answer by whether a vocabulary was stored.
  if (!tried_.insert(language).second) return languageToEntryMap_.count(language) > 0;
  const std::string path = context_.assetsDir + "/locales/" + language + ".json";
  std::string text;
  if (!ReadText(path, text)) return false;
  std::string why;
  // The reason is filled only for a JSON syntax error; for a wrong shape it stays empty and the
  // log line ends without one.
  if (!LoadEntries(language, text, &why)) {
    engine::Log::Error("Vocabulary " + path + " is not a vocabulary file" + (why.empty() ? "" : ": " + why));
    return false;
  }
  return true;
}

bool DefaultVocabularyManager::LoadEntries(const std::string& language, const std::string& jsonText,
                                           std::string* why) {
  nlohmann::json j;
  engine::JsonParseError bad;
  if (!engine::ParseJson(jsonText, j, bad)) {
    if (why) *why = bad.Text();
    return false;
  }
  if (!j.is_object()) return false;
  auto entries = j.find("entries");
  if (entries == j.end() || !entries->is_object()) return false;
  if (auto l = j.find("language"); l != j.end() && l->is_string() && l->get<std::string>() != language)
    engine::Log::Warning("Vocabulary of [" + language + "] says it is [" + l->get<std::string>() + "]");
  // Created only after the shape checks, since an entry in this map counts as a loaded vocabulary.
  // An empty "entries" object therefore gives a valid vocabulary with no texts.
  VocabularyMap& map = languageToEntryMap_[language];
  // nlohmann::json walks object keys in sorted order, not file order: of "/Common/Ok" and
  // "Common/Ok", which trim to one ID, the one with the leading slash comes first and is kept.
  for (const auto& [key, value] : entries->items()) {
    RuntimeVocabularyEntry e;
    e.ID = TrimSlashes(key);
    if (value.is_string()) {
      e.Content = value.get<std::string>();
    } else if (value.is_object() && value.contains("text") && value["text"].is_string()) {
      e.Content = value["text"].get<std::string>();
      if (value.contains("font") && value["font"].is_string()) e.FontName = value["font"].get<std::string>();
    } else {
      engine::Log::Warning("Vocabulary of [" + language + "]: entry " + key + " has no text");
      // One bad entry is dropped and the rest still load; its key then misses and shows the
      // caller's default text.
      continue;
    }
    map.emplace(e.ID, std::move(e));  // the first of two equal keys stays
  }
  return true;
}

// ---- fonts ----

void DefaultFontManager::Init(const LocalizationContext& context) {
  fontMap_.clear();
  defaultFontMap_.clear();
  if (!context.config) return;
  // Must be filled before the loop below, because GetFont checks names against it.
  for (const auto& f : context.config->allFonts) fontMap_.insert(f);
  for (const auto& l : context.config->languageSettings) {
    std::string font = GetFont(l.defaultFontName);
    // A language whose font is empty or unlisted gets no entry, so GetLanguageDefaultFont answers
    // empty for it.
    if (!font.empty()) defaultFontMap_[l.language] = font;
  }
}

std::string DefaultFontManager::GetFont(const std::string& fontName) {
  if (fontName.empty()) return {};
  return fontMap_.count(fontName) ? fontName : std::string();
}

std::string DefaultFontManager::GetLanguageDefaultFont(const std::string& language) {
  for (const auto& [code, font] : defaultFontMap_) MyDebug::Log("FONT:" + font);
  auto it = defaultFontMap_.find(language);
  return it == defaultFontMap_.end() ? std::string() : it->second;
}

// ---- sprites ----

void DefaultSpriteManager::Init(const LocalizationContext& context) { assetsDir_ = context.assetsDir; }

std::string DefaultSpriteManager::GetSprite(const std::string& path) {
  // Refuses ".." anywhere, even inside a name such as "a..b.png", so that a path cannot climb to a
  // parent directory.
  if (path.empty() || path.find("..") != std::string::npos) return {};
  std::error_code ec;
  // The error_code overload makes a failed file check count as a missing sprite instead of
  // throwing.
  return std::filesystem::is_regular_file(assetsDir_ + "/" + path, ec) ? path : std::string();
}

// The callback runs before this returns, and on failure it is not called at all, so a caller must
// not wait for it.
void DefaultSpriteManager::GetSpriteAsync(const std::string& path,
                                          std::function<void(const std::string& sprite)> callback) {
  std::string sprite = GetSprite(path);
  if (sprite.empty()) {
    engine::Log::Error("Load sprite [" + path + "] failed!");
    return;
  }
  // Counted before the callback, which may already call UnloadSprite; a request without a callback
  // counts too.
  ++referenceCounter_[sprite];
  if (callback) callback(sprite);
}

// Pairs with GetSpriteAsync: after two requests the first unload leaves 1 and the second erases
// the entry. An unload too many finds nothing and is ignored, so the count cannot go negative.
void DefaultSpriteManager::UnloadSprite(const std::string& sprite) {
  auto it = referenceCounter_.find(sprite);
  if (it == referenceCounter_.end()) return;
  if (--it->second <= 0) referenceCounter_.erase(it);
}

int DefaultSpriteManager::ReferenceCount(const std::string& sprite) const {
  auto it = referenceCounter_.find(sprite);
  return it == referenceCounter_.end() ? 0 : it->second;
}

}  // namespace game
