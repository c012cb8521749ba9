// The desktop's back ends of the device services the game's own services sit on: local
// notifications and the store review.
#pragma once

#include "engine/core/Engine.h"

#include <string>

namespace game {

// The game starts as if opened from a reminder whose extras carry `id` (unchecked here).
void SetLaunchNotification(std::string id);
// The stand-in review sheet instead of the desktop's "not supported".
void SetReviewSheet(bool on);
// Reminders are kept in the data directory's store file.
void InstallDeviceServices(engine::Engine& e);

}  // namespace game
