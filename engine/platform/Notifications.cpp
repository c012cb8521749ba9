/*
 * Keeps reminders as rows in a NotificationTable. The constructor goes through the stored rows
 * once: those later than `now` stay, the rest are removed, and the readable ones among them land
 * in delivered_. Schedule and Cancel write straight to the table and Pending rebuilds its list
 * from it, so there is no second copy to keep in step.
 */
#include "engine/platform/Notifications.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/NotificationTable.h"

namespace engine {

namespace {

// Gives nullopt when the stored time does not parse, and Pending leaves such a row out.
std::optional<LocalNotification> FromStored(const StoredNotification& s) {
  const std::optional<DateTime> at = DateTime::ParseLocalText(s.fireAt);
  if (!at) return std::nullopt;
  return LocalNotification{s.id, *at, s.title, s.text, s.extras};
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::unique_ptr<NotificationTable> table, DateTime now,
                                           std::optional<std::map<std::string, std::string>> launchExtras)
    : table_(std::move(table)), launchExtras_(std::move(launchExtras)) {
  if (!table_) return;
  for (const StoredNotification& s : table_->All()) {
    const std::optional<LocalNotification> n = FromStored(s);
    // A time equal to `now` counts as due.
    if (n && n->fireAt > now) continue;
    // A row whose time cannot be read would never come due: it goes too.
    table_->Remove(s.id);
    if (!n) continue;
    Log::Info("notification " + std::to_string(n->id) + " came due at " + n->fireAt.ToLocalText() + ": " + n->title +
              ": " + n->text);
    delivered_.push_back(*n);
  }
}

DesktopNotifications::~DesktopNotifications() = default;

bool DesktopNotifications::Schedule(const LocalNotification& n) {
  // Without a table nothing can be kept, so this is a refusal too, and a refusal leaves no trace
  // record.
  if (!table_ || !table_->Put(StoredNotification{n.id, n.fireAt.ToLocalText(), n.title, n.text, n.extras}))
    return false;
  Trace::Emit("notification", {{"id", n.id}, {"at", n.fireAt.ToLocalText()}, {"title", n.title}, {"text", n.text}});
  return true;
}

void DesktopNotifications::Cancel(int32_t id) {
  if (table_ && table_->Remove(id)) Trace::Emit("notification", {{"id", id}, {"cancel", true}});
}

std::vector<LocalNotification> DesktopNotifications::Pending() const {
  std::vector<LocalNotification> out;
  if (!table_) return out;
  for (const StoredNotification& s : table_->All())
    if (auto n = FromStored(s)) out.push_back(*n);
  return out;
}

}  // namespace engine
