/*
 * Wraps Localization for text and font lookups, with a fixed font name when the current default is
 * empty.
 */
#include "game/common/Texts.h"

#include "game/localization/Localization.h"

namespace game {

std::string LocalizedText(const std::string& key, const std::string& defaultText) {
  return Localization::GetEntry(nullptr, key, defaultText).Content;
}

std::string LocalizedDefaultFont() {
  std::string font = Localization::CurrentDefaultFont();
  return font.empty() ? "NotoSans-Regular" : font;
}

}  // namespace game
