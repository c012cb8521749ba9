// The settings panel, opened from the home screen: sound, music and vibration switches, the
// language (with its flag, opening the language list), low settings, the store page, feedback by
// mail and the version line.
#pragma once

#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/localization/Localization.h"
#include "game/ui/Panel.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

class SettingPanel : public Panel {
  FILCH_COMPONENT(SettingPanel, Panel)
 public:
  // The last one initialised wins.
  static SettingPanel* Instance() { return Singleton<SettingPanel>::Get(); }

  engine::Handle<engine::Text> version;
  engine::Handle<engine::Text> langText;  // the language code, upper case
  engine::Handle<engine::GameObject> muteObj, unmuteObj;
  engine::Handle<engine::GameObject> muteMusicObj, unmuteMusicObj;
  engine::Handle<engine::GameObject> vibrationObj, unVibrationObj;
  engine::Handle<engine::Image> flagImg, flagPauseImg;
  std::vector<engine::AssetPath> flagSprites;  // parallel to the language codes
  std::string mailTo;                          // the support address
  std::string packageName;                     // the app's identifier in the store
  std::map<std::string, engine::AssetPath> flagDict;
  bool isSFXEnabled = true;
  bool isLowSettings = false;
  // The full resolution; 0 takes the display's current mode.
  int32_t w = 0, h = 0, refresh = 0;
  // The development level jump, shown only in unlock-all builds.
  engine::Handle<engine::GameObject> levelRow;
  engine::Handle<engine::Text> levelText;
  std::string level = "1";

  // Raised when the low-settings choice changes.
  static std::vector<std::function<void()>>& onChangedListener();

  void PostInit() override;
  void OnDestroy() override;
  void SetUp();
  void InitData();
  void OnLanguageChanged();
  void Deactive() override;
  // The back key leaves for the home screen, as the close button does.
  void OnBack() override;
  void ShowAfterAd() override;

  void Sound();
  void Music();
  void Vibration();
  bool SFXToggle();
  bool MusicToggle();
  bool VibrationToggle();
  // True = full resolution.
  bool LowSettingsToggle();
  void SetResolution(int32_t width, int32_t height);
  void RateNow();
  void Feedback();
  void Fanpage();
  void ToHome();
  void ToShop();
  void ToLanguage();
  void LevelUp();
  void LevelDown();
  void ApplyLevel();

  // The mail link of the feedback button: the subject percent-encoded; empty when `address` is not
  // a plain address (one mailbox, nothing that could add recipients, headers or a body).
  static std::string FeedbackLink(const std::string& address, const std::string& productName,
                                  const std::string& appVersion);
  static bool IsPlainAddress(const std::string& address);
  static std::string PercentEncode(const std::string& text);
  // The version line: the localized word and the app's version.
  static std::string VersionLine();

 private:
  void ShowSwitches();
  bool languageHooked_ = false;
  Localization::CallbackId languageCallback_{};
};

}  // namespace game
