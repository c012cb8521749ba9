/*
 * Flips the player's stored sound, music and vibration choices and shows the matching state in the
 * panels. The stored preference is the source of truth: each toggle reads it, drives the sound
 * manager if there is one, writes the new value and returns it, and the caller can pass that
 * result to ShowSwitch. The flag functions work apart from this, pairing language codes with
 * sprites by position and then looking one up by code.
 */
#include "game/settings/SettingSwitches.h"

#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"

namespace game {

void ShowSwitch(const engine::Handle<engine::GameObject>& on, const engine::Handle<engine::GameObject>& off,
                bool isOn) {
  // The two handles are checked separately, so a missing object does not stop the other from being
  // updated.
  if (engine::GameObject* o = on.Get()) o->SetActive(isOn);
  if (engine::GameObject* o = off.Get()) o->SetActive(!isOn);
}

bool SFXToggle(bool clickWhenTurnedOn) {
  SoundManager* sound = Sound();
  if (sound) sound->PlaySFX(SFX::clickSFX, 1.0f);
  // Exactly 1 counts as on, so any other stored value is treated as off and becomes 1. The choice
  // is stored even without a sound manager.
  if (Pref::Get(PrefKeys::SoundOn) == 1) {
    if (sound) sound->StopSFX();
    Pref::Set(PrefKeys::SoundOn, 0);
    return false;
  }
  Pref::Set(PrefKeys::SoundOn, 1);
  if (clickWhenTurnedOn && sound) sound->PlaySFX(SFX::clickSFX, 1.0f);
  return true;
}

bool MusicToggle(bool continueLoop) {
  SoundManager* sound = Sound();
  if (sound) sound->PlaySFX(SFX::clickSFX, 1.0f);
  MyDebug::Log("Music");
  if (Pref::Get(PrefKeys::MusicOn) == 1) {
    if (sound) sound->PauseMusic();
    Pref::Set(PrefKeys::MusicOn, 0);
    return false;
  }
  if (sound) {
    sound->ContinueMusic();
    if (continueLoop) sound->ContinueLoop();
  }
  Pref::Set(PrefKeys::MusicOn, 1);
  return true;
}

bool VibrationToggle() {
  if (SoundManager* sound = Sound()) sound->PlaySFX(SFX::clickSFX, 1.0f);
  MyDebug::Log("Vibration");
  const bool on = Pref::Get(PrefKeys::Vibration) != 1;
  Pref::Set(PrefKeys::Vibration, on ? 1 : 0);
  return on;
}

const std::vector<std::string>& LanguageKeys() {
  // The position is the link to the sprite list: a code inserted in the middle would shift each
  // later flag.
  static const std::vector<std::string> keys = {"en", "fr", "vi", "es", "gm", "in", "ita",
                                                "jp", "kr", "ru", "tr", "ar", "pt", "id"};
  return keys;
}

std::map<std::string, engine::AssetPath> FlagDict(const std::vector<engine::AssetPath>& flagSprites) {
  std::map<std::string, engine::AssetPath> flags;
  const std::vector<std::string>& keys = LanguageKeys();
  // Stops at the shorter list. An empty path is skipped without shifting the rest: sprites {a,
  // empty, c} give en and vi a flag and leave fr out.
  for (size_t i = 0; i < keys.size() && i < flagSprites.size(); ++i)
    if (!flagSprites[i].empty()) flags[keys[i]] = flagSprites[i];
  return flags;
}

void ShowFlag(const std::map<std::string, engine::AssetPath>& flags, const std::string& language,
              const engine::Handle<engine::Image>& image) {
  auto found = flags.find(language);
  if (found == flags.end()) return;
  if (engine::Image* img = image.Get()) img->SetSprite(found->second);
}

}  // namespace game
