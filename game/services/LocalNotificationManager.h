// Reminders: each time the player sends the game to the background (outside an ad), the earlier
// reminders are cancelled and a new series is scheduled over the following days; a game opened
// from one reports which one it was.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"
#include "game/common/Singleton.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Delays of the reminders by their index, in minutes: 2 hours, then 1, 3, 5, 7, 14, 21 and 28 days.
inline constexpr std::array<int32_t, 8> kReminderMinutes{120, 1440, 4320, 7200, 10080, 20160, 30240, 40320};

// When a reminder `delay` after `now` fires: moved out of the night (00:00 to 09:59 local) to ten
// o'clock of the same day with its minutes and seconds kept. The ten o'clock is built as a local
// clock time, so a daylight-saving change that night cannot land it at nine.
engine::DateTime ReminderFireTime(engine::DateTime now, std::chrono::seconds delay);

// A reminder's extra parameter as the index it names (0 to 7); anything else is nullopt.
std::optional<int32_t> ReminderIndex(std::string_view extra);

class LocalNotificationManager : public engine::Component {
  FILCH_COMPONENT(LocalNotificationManager, engine::Component)
 public:
  // The first one wins; a second stays inert.
  static LocalNotificationManager* Instance() { return Singleton<LocalNotificationManager>::Get(); }

  std::vector<std::string> notiTexts;  // one per reminder, at most eight are scheduled
  static constexpr const char* ParamKeyId = "ParamKeyId";
  static constexpr const char* ParamKeyDate = "ParamKeyDate";  // carries the reminder's type
  std::string _soundFilePath;
  std::string _channelIdInputField;
  std::string groupID;
  engine::AssetPath _goodiesSprite;
  engine::AssetPath defaultSprite;
  engine::AssetPath _bigPictureSprite;
  engine::AssetPath defaultBigSprite;
  int32_t _notificationId = 0;
  int32_t notificationType = 0;
  std::string _lastChannelId;
  std::string _lastGroupId;
  bool isAd = false;  // a full-screen ad is on screen: its trip to the background schedules nothing
  // The operating system as the emoji rule reads it; empty: the device's own description.
  std::string systemDescription;

  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Fills notiTexts from the vocabulary of the current language.
  void Init();
  void SetNotification();
  // False when the device refused it.
  bool Set(int32_t id, std::chrono::seconds delay, const std::string& title, const std::string& message,
           int32_t type);
  void Cancel(int32_t id);
  void CancelAll();
  void LogNotificationParams();

 private:
  bool claimed_ = false;
  uint64_t languageCallback_ = 0;
};

}  // namespace game
