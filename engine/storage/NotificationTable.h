// Scheduled local notifications kept in the data directory's SQLite file, beside the preferences:
// a desktop has no system service that holds them while the game is closed, so the game keeps them
// itself and finds the ones that came due when it starts again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct StoredNotification {
  int32_t id = 0;
  std::string fireAt;  // local "YYYY-MM-DDTHH:MM:SS"
  std::string title;
  std::string text;
  std::map<std::string, std::string> extras;
};

class NotificationTable {
 public:
  virtual ~NotificationTable() = default;
  // Replaces any notification with the same id. False (logged) when it was not kept.
  virtual bool Put(const StoredNotification& n) = 0;
  // Answers whether one was there.
  virtual bool Remove(int32_t id) = 0;
  // Every kept notification, by fire time then id.
  virtual std::vector<StoredNotification> All() = 0;
};

// The table "notifications" in the SQLite file at `path` (the preference store's file), made when
// missing; ":memory:" keeps it for this run only. A file that cannot hold it (read-only, damaged,
// locked) gives a table in memory, with an error logged: reminders then last this run only.
std::unique_ptr<NotificationTable> OpenNotificationTable(const std::string& path);

}  // namespace engine
