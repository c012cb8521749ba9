// The three services behind Localization: vocabularies, fonts and sprites. Each has a default
// implementation; the configuration may name a replacement registered under a type name.
// Fonts are known by their asset name (config/fonts.json), sprites by their asset path; an empty
// string stands for "none".
#pragma once

#include "game/localization/LocalizationConfig.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace game {

struct RuntimeVocabularyEntry {
  std::string ID;
  std::string Content;
  std::string FontName;
};

using VocabularyMap = std::unordered_map<std::string, RuntimeVocabularyEntry>;

struct LocalizationContext {
  std::string assetsDir;
  const LocalizationConfig* config = nullptr;
};

class ILocalizationVocabularyManager {
 public:
  virtual ~ILocalizationVocabularyManager() = default;
  virtual void Init(const LocalizationContext& context) = 0;
  // The entries of a language, or null when it has none.
  virtual const VocabularyMap* GetByLanguage(const std::string& language) = 0;
};

class ILocalizationFontManager {
 public:
  virtual ~ILocalizationFontManager() = default;
  virtual void Init(const LocalizationContext& context) = 0;
  virtual std::string GetFont(const std::string& fontName) = 0;
  virtual std::string GetLanguageDefaultFont(const std::string& language) = 0;
};

class ILocalizationSpriteManager {
 public:
  virtual ~ILocalizationSpriteManager() = default;
  virtual void Init(const LocalizationContext& context) = 0;
  virtual std::string GetSprite(const std::string& path) = 0;
  virtual void GetSpriteAsync(const std::string& path, std::function<void(const std::string& sprite)> callback) = 0;
  virtual void UnloadSprite(const std::string& sprite) = 0;
};

// Replacement managers by type name.
template <class Interface>
class ManagerTypes {
 public:
  using Factory = std::function<std::unique_ptr<Interface>()>;
  static void Register(const std::string& name, Factory factory) { Table()[name] = std::move(factory); }
  static void Unregister(const std::string& name) { Table().erase(name); }
  static std::unique_ptr<Interface> Create(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
  }

 private:
  static std::map<std::string, Factory>& Table() {
    static std::map<std::string, Factory> table;
    return table;
  }
};

// The code a device of this locale starts in ("fr_FR.UTF-8", "zh-Hant", "C"), or "" when the
// game has no automatic choice for it (the stored language then stays unwritten).
std::string FirstLanguageForLocale(const std::string& locale);
// The device's locale: LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, then LANG.
std::string DeviceLocaleFromEnvironment();
// Tests replace it; null restores the environment.
void SetDeviceLocaleSource(std::function<std::string()> source);
std::string DeviceLocale();

// Vocabularies from locales/<code>.json: {"language": "en", "entries": {"/Group/Key": "text", ...}}.
// A value may also be {"text": "...", "font": "FontName"} for an entry with its own font.
class DefaultVocabularyManager : public ILocalizationVocabularyManager {
 public:
  // Runs the first-language choice once per player ("FirstLang"), then loads the stored language.
  void Init(const LocalizationContext& context) override;
  const VocabularyMap* GetByLanguage(const std::string& language) override;
  // Adds the entries of one vocabulary file's text to `language`; false when it is not a vocabulary
  // (and `why`, if given, says where the text stops being JSON).
  bool LoadEntries(const std::string& language, const std::string& jsonText, std::string* why = nullptr);

 private:
  bool Load(const std::string& language);

  LocalizationContext context_;
  std::unordered_map<std::string, VocabularyMap> languageToEntryMap_;
  std::set<std::string> tried_;  // a missing file is looked for once
};

class DefaultFontManager : public ILocalizationFontManager {
 public:
  void Init(const LocalizationContext& context) override;
  std::string GetFont(const std::string& fontName) override;
  std::string GetLanguageDefaultFont(const std::string& language) override;

 private:
  std::set<std::string> fontMap_;
  std::map<std::string, std::string> defaultFontMap_;
};

// Sprites are files of the packaged assets; loading one is reading a path, so an "asynchronous"
// load completes before it returns. Loads through GetSpriteAsync are counted until unloaded.
class DefaultSpriteManager : public ILocalizationSpriteManager {
 public:
  void Init(const LocalizationContext& context) override;
  std::string GetSprite(const std::string& path) override;
  void GetSpriteAsync(const std::string& path, std::function<void(const std::string& sprite)> callback) override;
  void UnloadSprite(const std::string& sprite) override;
  int ReferenceCount(const std::string& sprite) const;

 private:
  std::string assetsDir_;
  std::map<std::string, int> referenceCounter_;
};

}  // namespace game
