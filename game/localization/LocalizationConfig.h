// The language table and the fonts the texts may name, read from config/localization.json.
// The first language is the fallback: every lookup without a vocabulary ends up there.
#pragma once

#include <string>
#include <vector>

namespace game {

struct LanguageInfo {
  std::string language;         // the code: "en", "fr", ... (also the vocabulary's file name)
  std::string displayName;      // the label in the language panel
  std::string defaultFontName;  // a font of allFonts; empty: the text renderer's own fallback
  bool inPanel = true;          // "cn" is chosen for Chinese devices only, never offered
};

struct LocalizationConfig {
  std::vector<LanguageInfo> languageSettings;
  std::vector<std::string> allFonts;  // font asset names of config/fonts.json
  // Type names of replacement managers (see LocalizationManagers.h); empty selects the default.
  std::string customSpriteManager;
  std::string customFontManager;
  std::string customVocabularyManager;

  const LanguageInfo* Find(const std::string& code) const;
  bool Has(const std::string& code) const { return Find(code) != nullptr; }
};

// Parses the JSON text; false with `error` on a malformed file, a language without a well-formed
// code (lowercase letters only, so a code is always safe as a file name) or a repeated code.
bool ParseLocalizationConfig(const std::string& text, LocalizationConfig& out, std::string& error);
bool LoadLocalizationConfig(const std::string& assetsDir, LocalizationConfig& out, std::string& error);

// Lowercase ASCII letters, 1..8 of them.
bool IsWellFormedLanguageCode(const std::string& code);

}  // namespace game
