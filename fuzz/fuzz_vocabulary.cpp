// A vocabulary file's text, and a look-up of every entry it gave.
#include "fuzz/FuzzSupport.h"

#include "game/localization/LocalizationManagers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  game::DefaultVocabularyManager vocabulary;
  if (!vocabulary.LoadEntries("en", std::string(reinterpret_cast<const char*>(data), size))) return 0;
  if (const game::VocabularyMap* map = vocabulary.GetByLanguage("en"))
    for (const auto& [id, entry] : *map) (void)entry.Content.size();
  return 0;
}
