// The pause panel over a level: it stops game time and the looping effect, offers the sound,
// music and vibration switches, and leads back to the level, a retry, home, level selection or the
// shop.
#pragma once

#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/localization/Localization.h"
#include "game/ui/Panel.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class PausePanel : public Panel {
  FILCH_COMPONENT(PausePanel, Panel)
 public:
  static PausePanel* Instance() { return Singleton<PausePanel>::Get(); }

  engine::Handle<engine::GameObject> muteObj, unmuteObj;
  engine::Handle<engine::GameObject> muteMusicObj, unmuteMusicObj;
  engine::Handle<engine::GameObject> vibrationObj, unVibrationObj;
  engine::Handle<engine::Image> flagImg;
  std::vector<engine::AssetPath> flagSprites;  // parallel to the language codes
  bool isSFXEnabled = true;
  std::map<std::string, engine::AssetPath> flagDict;
  // The development level jump, shown only in unlock-all builds.
  engine::Handle<engine::GameObject> levelRow;
  engine::Handle<engine::Text> levelText;
  std::string level = "1";

  void PostInit() override;
  void OnDestroy() override;
  void SetUp();
  // Redraws the switches and the flag, and holds the looping effect.
  void Check();
  void Close() override;
  // The back key resumes, as the Resume button does.
  void OnBack() override;
  void OnLanguageChanged();

  void Sound();
  void Music();
  void Vibration();
  void BackHome();
  void SelectLevel();
  void Retry();
  void Setting();
  void Resume();
  void GoToShop();
  void LevelUp();
  void LevelDown();
  void ApplyLevel();

 private:
  bool languageHooked_ = false;
  Localization::CallbackId languageCallback_{};
};

}  // namespace game
