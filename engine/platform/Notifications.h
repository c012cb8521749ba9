// The device's local notifications: schedule one for a moment with a title, a text and extra
// parameters, cancel it by id, and tell at start-up whether the game was opened from one and with
// which extras. The game installs the back end as an engine module.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class NotificationTable;

struct LocalNotification {
  int32_t id = 0;
  DateTime fireAt;
  std::string title;
  std::string text;
  std::map<std::string, std::string> extras;
};

class NotificationsModule : public EngineModule {
 public:
  // False when the system refused it (the caller may try again).
  virtual bool Schedule(const LocalNotification& n) = 0;
  // Cancelling one that is not scheduled is harmless.
  virtual void Cancel(int32_t id) = 0;
  // The extras of the notification that opened the game, if one did.
  virtual std::optional<std::map<std::string, std::string>> LaunchExtras() const = 0;
  // The operating system as the game reads it (some systems cannot show every character).
  virtual std::string SystemDescription() const = 0;
};

inline NotificationsModule* FindNotifications() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<NotificationsModule>() : nullptr;
}

// The device's own: on the desktop DesktopNotifications over the table in the store at
// `storePath`; a browser page has no notifications it may schedule, so every Schedule there
// answers false (not supported) and nothing is kept.
std::unique_ptr<NotificationsModule> MakeDeviceNotifications(const std::string& storePath, DateTime now,
                                                             std::optional<std::map<std::string, std::string>> launchExtras);

// The desktop's own: notifications are kept in `table` until their time. Those whose time has come
// by `now` (the game was closed when they fell due) are reported once in the log, as the phone would
// have shown them, and dropped; `delivered()` lists them. Every schedule and every cancel of a
// pending one writes a trace record "notification". `launchExtras` is what the game was started
// with (empty: not from a notification).
class DesktopNotifications final : public NotificationsModule {
 public:
  DesktopNotifications(std::unique_ptr<NotificationTable> table, DateTime now,
                       std::optional<std::map<std::string, std::string>> launchExtras);
  ~DesktopNotifications() override;

  bool Schedule(const LocalNotification& n) override;
  void Cancel(int32_t id) override;
  std::optional<std::map<std::string, std::string>> LaunchExtras() const override { return launchExtras_; }
  std::string SystemDescription() const override { return "Linux desktop"; }

  const std::vector<LocalNotification>& delivered() const { return delivered_; }
  // What is still waiting for its time.
  std::vector<LocalNotification> Pending() const;

 private:
  std::unique_ptr<NotificationTable> table_;
  std::optional<std::map<std::string, std::string>> launchExtras_;
  std::vector<LocalNotification> delivered_;
};

}  // namespace engine
