/*
 * Schedules the reminders that call the player back and reports when one of them opened the game.
 * OnEnable claims the single instance and loads the translated texts. Each pause not caused by an
 * ad replaces the whole set through SetNotification, which hands every reminder to Set for its
 * fire time and scheduling. The extras Set attaches come back at a later launch, where
 * LogNotificationParams turns them into a click event.
 */
#include "game/services/LocalNotificationManager.h"

#include "engine/core/Instances.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Notifications.h"
#include "game/common/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/services/FireBaseManager.h"

#include <cstdio>

namespace game {

namespace {

constexpr const char* kProductName = "Filch";
constexpr const char* kEmoji[] = {"🎁", "🤩", "⏰"};
// Old systems that show these emoji as empty boxes.
constexpr const char* kOldSystems[] = {"4.0", "4.1", "4.2", "4.3", "4.4", "5.0", "5.1", "5.2"};

// A span as the log has always shown it: [d.]hh:mm:ss.
std::string SpanText(std::chrono::seconds span) {
  // 90061 s gives "1.01:01:01" and 3600 s gives "01:00:00"; the day part appears only from 86400 s
  // on.
  const int64_t s = span.count();
  char text[48];
  if (s >= 86400)
    std::snprintf(text, sizeof text, "%lld.%02lld:%02lld:%02lld", static_cast<long long>(s / 86400),
                  static_cast<long long>(s / 3600 % 24), static_cast<long long>(s / 60 % 60),
                  static_cast<long long>(s % 60));
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

// The result is used directly as an array index, so count must be above 0.
int Draw(size_t count) { return engine::Random::Global().Range(0, static_cast<int>(count)); }

}  // namespace

engine::DateTime ReminderFireTime(engine::DateTime now, std::chrono::seconds delay) {
  const engine::DateTime fire = now.AddSeconds(delay.count());
  // Times from 10:00 on are kept. Earlier ones move to 10 o'clock on the same day with their
  // minutes and seconds: 22:30 plus 5 h is 03:30, which becomes 10:30 that morning. The move only
  // goes forward, so a reminder never fires before its delay is over.
  if (fire.Hour() > 9) return fire;
  return engine::DateTime::FromLocal(fire.Year(), fire.Month(), fire.Day(), 10, fire.Minute(), fire.Second());
}

std::optional<int32_t> ReminderIndex(std::string_view extra) {
  // At most two digits keeps the value at 99 or below, so the sum cannot overflow. Signs, blanks
  // and other characters are refused in the loop.
  if (extra.empty() || extra.size() > 2) return std::nullopt;
  int32_t value = 0;
  for (char c : extra) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The index must name an entry of kReminderMinutes, as the ids SetNotification hands out do.
  if (value >= static_cast<int32_t>(kReminderMinutes.size())) return std::nullopt;
  return value;
}

void LocalNotificationManager::Reflect(engine::TypeBuilder<LocalNotificationManager>& t) {
  t.Field("notiTexts", &LocalNotificationManager::notiTexts)
      .Field("_soundFilePath", &LocalNotificationManager::_soundFilePath)
      .Field("_channelIdInputField", &LocalNotificationManager::_channelIdInputField)
      .Field("groupID", &LocalNotificationManager::groupID)
      .Field("_goodiesSprite", &LocalNotificationManager::_goodiesSprite)
      .Field("defaultSprite", &LocalNotificationManager::defaultSprite)
      .Field("_bigPictureSprite", &LocalNotificationManager::_bigPictureSprite)
      .Field("defaultBigSprite", &LocalNotificationManager::defaultBigSprite)
      .Field("_notificationId", &LocalNotificationManager::_notificationId)
      .Field("notificationType", &LocalNotificationManager::notificationType)
      .Field("_lastChannelId", &LocalNotificationManager::_lastChannelId)
      .Field("_lastGroupId", &LocalNotificationManager::_lastGroupId)
      .Field("isAd", &LocalNotificationManager::isAd)
      .Field("systemDescription", &LocalNotificationManager::systemDescription)
      .Method("Init", &LocalNotificationManager::Init)
      .Method("SetNotification", &LocalNotificationManager::SetNotification)
      .Method("Cancel", &LocalNotificationManager::Cancel)
      .Method("CancelAll", &LocalNotificationManager::CancelAll)
      .Method("LogNotificationParams", &LocalNotificationManager::LogNotificationParams);
}
FILCH_REGISTER(LocalNotificationManager)

void LocalNotificationManager::OnEnable() {
  if (claimed_) return;
  claimed_ = true;
  // A later instance stops here, so it is not registered, follows no language switch and logs no
  // launch.
  if (!Singleton<LocalNotificationManager>::Claim(this, SecondInstance::KeepFirst)) return;
  // The ad pacing raises isAd by name.
  engine::Instances::Register(kTypeName, this);
  _channelIdInputField = "filch_reminders";
  groupID = "filch_reminders_group";
  // Filled now and after every language switch, so a reminder is written in the player's language.
  if (Localization::Started()) Init();
  engine::Handle<LocalNotificationManager> self(this);
  languageCallback_ = Localization::AddOnSwitchLanguageDelegate([self] {
    if (LocalNotificationManager* m = self.Get()) m->Init();
  });
  // The method is named by a string, which the compiler does not check, so a rename has to be made
  // here too.
  Invoke("LogNotificationParams", 0.5f);
}

void LocalNotificationManager::OnDestroy() {
  if (languageCallback_) Localization::RemoveOnSwitchLanguageDelegate(languageCallback_);
  engine::Instances::Unregister(kTypeName, this);
  Singleton<LocalNotificationManager>::Release(this);
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
  MyDebug::Log(std::string("PAUSE: ") + (paused ? "True" : "False"));
  // An ad raises isAd so that its own pause does not count as the player leaving. Every other
  // pause schedules afresh, so the delays run from the latest time the player left.
  if (paused && !isAd && Singleton<LocalNotificationManager>::Live() == this) SetNotification();
}

void LocalNotificationManager::Init() {
  // Entries count from 0: the first text is looked up as "/Common/Noti0".
  for (size_t i = 0; i < notiTexts.size(); ++i)
    notiTexts[i] = Localization::GetEntry(nullptr, "/Common/Noti" + std::to_string(i), notiTexts[i]).Content;
}

void LocalNotificationManager::SetNotification() {
  MyDebug::Log("SET NOTIFICATION ");
  const size_t count = std::min(notiTexts.size(), kReminderMinutes.size());
  // Old reminders go before the count check, so an empty minutes table still clears them. The ids
  // set below are indexes under count, never more than the number of texts, so this loop covers
  // them all.
  for (size_t i = 0; i < notiTexts.size(); ++i) Cancel(static_cast<int32_t>(i));
  if (count == 0) return;

  const std::vector<std::string> titles{kProductName};
  std::vector<std::string> messages = notiTexts;
  std::string system = systemDescription;
  // A description already in the field takes precedence over the module's.
  if (system.empty())
    if (engine::NotificationsModule* n = engine::FindNotifications()) system = n->SystemDescription();
  bool oldSystem = false;
  for (const char* v : kOldSystems) oldSystem = oldSystem || system.find(v) != std::string::npos;
  if (!oldSystem)
    for (size_t i = 0; i < messages.size(); ++i)
      messages[i] = std::string(kEmoji[Draw(3)]) + notiTexts[i] + kEmoji[Draw(3)];
  MyDebug::LogError("🎁");

  for (size_t i = 0; i < count; ++i) {
    // The slot index is the id, so setting slot 2 again uses the same id as before.
    const auto id = static_cast<int32_t>(i);
    const std::chrono::minutes delay{kReminderMinutes[i]};
    bool set = false;
    // A failed attempt is repeated once with a freshly drawn text. Texts are drawn independently
    // of the slot, so two reminders can carry the same one.
    for (int attempt = 0; attempt < 2 && !set; ++attempt) {
      const std::string& message = messages[static_cast<size_t>(Draw(messages.size()))];
      const std::string& title = titles[static_cast<size_t>(Draw(titles.size()))];
      // The index is passed as the type too. It travels under ParamKeyDate, the key
      // LogNotificationParams reads the reminder's index from.
      set = Set(id, delay, title, message, id);
    }
    if (!set) MyDebug::LogError("reminder " + std::to_string(id) + " could not be scheduled");
  }
}

bool LocalNotificationManager::Set(int32_t id, std::chrono::seconds delay, const std::string& title,
                                   const std::string& message, int32_t type) {
  const engine::DateTime now = engine::WallClock::Now();
  const engine::DateTime fire = ReminderFireTime(now, delay);
  // ReminderFireTime may have moved the time, so the span is worked out again for the log.
  delay = std::chrono::seconds(fire - now);
  MyDebug::Log("SET NOTIFIACTION :" + SpanText(delay) + " " + title + " \n" + message + "\n" + fire.ToLocalText());
  _notificationId = id;
  notificationType = type;
  engine::LocalNotification n{_notificationId, fire, title, message,
                              {{ParamKeyId, std::to_string(_notificationId)},
                               {ParamKeyDate, std::to_string(notificationType)}}};
  MyDebug::Log("NOTITITIT:" + std::to_string(_notificationId));
  engine::NotificationsModule* kit = engine::FindNotifications();
  // A missing module counts as a failure just like a refused schedule, and SetNotification logs it
  // after its second attempt.
  if (!kit || !kit->Schedule(n)) return false;
  MyDebug::Log("NotificationTest: methods were performed!");
  return true;
}

void LocalNotificationManager::Cancel(int32_t id) {
  if (engine::NotificationsModule* kit = engine::FindNotifications()) kit->Cancel(id);
}

void LocalNotificationManager::CancelAll() {
  // SetNotification's ids start at 0, so this first range covers them for up to 20 texts.
  for (int32_t id = 0; id < 20; ++id) Cancel(id);
  for (int32_t id = 100; id < 120; ++id) Cancel(id);
}

void LocalNotificationManager::LogNotificationParams() {
  MyDebug::Log("CHECK CLICK NOTI");
  engine::NotificationsModule* kit = engine::FindNotifications();
  // Without a notifications module the start is treated as a normal one.
  const auto extras = kit ? kit->LaunchExtras() : std::nullopt;
  if (!extras) {
    MyDebug::Log("App was not open via notification");
    return;
  }
  auto param = [&](const char* key) {
    auto it = extras->find(key);
    // A missing key gives an empty text, which ReminderIndex refuses, so no event is sent.
    return it == extras->end() ? std::string() : it->second;
  };
  const std::string id = param(ParamKeyId), date = param(ParamKeyDate);
  MyDebug::Log("OPEN_NOTI_" + id + "_" + date + " :: " + date);
  const std::optional<int32_t> index = ReminderIndex(date);
  if (!index) {
    MyDebug::LogWarning("opened from a reminder of no known type: no event sent");
    return;
  }
  // The event uses the parsed number and not the raw text, so extras of "07" and "7" count as the
  // same event.
  if (FireBaseManager* analytics = FireBaseManager::Instance())
    analytics->LogEvent("CLICK_NOTIFICATION_" + std::to_string(*index));
}

}  // namespace game
