// Every visible text is looked up by a path-like key ("/Common/LevelText") in the vocabulary of
// the current language. Localization is the one place that knows the current language, its
// vocabulary and default font; the UI components register to be told when it changes.
//
// Start(assetsDir) reads config/localization.json, sets up the managers (the first start of a
// player also picks the language from the device), and applies the stored "Language". Before
// Start, and after a failed one, every lookup answers its default text.
#pragma once

#include "game/localization/LocalizationManagers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Text;
}

namespace game {

class Localization {
 public:
  using CallbackId = uint64_t;

  // False (with the error logged) when the configuration cannot be read; lookups then answer
  // their default texts. A second Start replaces the first (tests start afresh).
  static bool Start(const std::string& assetsDir);
  // Sets up from a configuration already read (tests); applies the stored language as Start does.
  static void Start(const std::string& assetsDir, LocalizationConfig config);
  static void Shutdown();
  static bool Started();

  // The entry of `id` ("/Group/Key", "Group/Key" and "Group/Key/" are one key) with "|" turned
  // into line breaks; a missing key gives an entry whose Content is defaultText. A label passed
  // gets the current default font.
  static RuntimeVocabularyEntry GetEntry(engine::Text* label, const std::string& id,
                                         const std::string& defaultText = "");
  // A font to show an entry in: empty name → the current default font; an unknown one is logged
  // and also gives the current default font.
  static std::string GetFont(const std::string& fontName);
  static std::string CurrentDefaultFont();
  static std::string CurrentLanguage();
  static const LocalizationConfig* Config();  // null before Start

  // Makes `language` current and calls the switch callbacks (even when it has no vocabulary:
  // the next lookup then falls back to the first configured language). Does not store it.
  static void SwitchLanguage(const std::string& language);

  // Callbacks run after every switch, in registration order. The walk is over the list as it
  // was when the switch began: one added meanwhile runs from the next switch; one removed
  // meanwhile is not called again.
  static CallbackId AddOnSwitchLanguageDelegate(std::function<void()> callback);
  static void RemoveOnSwitchLanguageDelegate(CallbackId id);

  static ILocalizationSpriteManager* SpriteManager();
  static ILocalizationFontManager* FontManager();
  static ILocalizationVocabularyManager* VocabularyManager();
};

}  // namespace game
