/*
 * Answers each text request with the caller's default, ignoring the key.
 */
#include "game/app/Texts.h"

namespace game {

std::string LocalizedText(const std::string& /*key*/, const std::string& defaultText) { return defaultText; }

std::string LocalizedDefaultFont() { return "NotoSans-Regular"; }

}  // namespace game
