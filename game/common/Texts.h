// Localized text by key. Until the vocabulary of the current language is loaded, a key answers its
// default text, as any key missing from a vocabulary does.
#pragma once

#include <string>

namespace game {

std::string LocalizedText(const std::string& key, const std::string& defaultText);
// The current language's default font asset name.
std::string LocalizedDefaultFont();

}  // namespace game
