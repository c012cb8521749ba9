// The switches the settings and pause panels share: sound, music and vibration, each shown by a
// pair of objects of which one is active, and the language flags keyed by code.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// Shows `on` or `off`, never both.
void ShowSwitch(const engine::Handle<engine::GameObject>& on, const engine::Handle<engine::GameObject>& off,
                bool isOn);

// Each handler clicks first, then flips its stored switch; they answer the new state (true = on).
// Sound off cuts the click just started before storing 0; sound on stores 1 first, so the second
// click the settings panel asks for is heard.
bool SFXToggle(bool clickWhenTurnedOn);
// Music off pauses before storing 0; on resumes (with the paused loop too, from the level's pause
// panel) before storing 1.
bool MusicToggle(bool continueLoop);
bool VibrationToggle();

// The 14 language codes of the rows and flags, in their order.
const std::vector<std::string>& LanguageKeys();
// code → flag, from the codes and a parallel list of sprites.
std::map<std::string, engine::AssetPath> FlagDict(const std::vector<engine::AssetPath>& flagSprites);
// Sets the flag of `language`; a code without one keeps the image's sprite as it was.
void ShowFlag(const std::map<std::string, engine::AssetPath>& flags, const std::string& language,
              const engine::Handle<engine::Image>& image);

}  // namespace game
