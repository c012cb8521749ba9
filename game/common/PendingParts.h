// Calls into parts of the game that are not built yet, reached by type name through the engine's
// registry: absent, each logs one warning and does nothing (reads answer their default). One small
// function per call, so the part's own change deletes its entries here and the build then points
// at every caller to turn into a typed call.
#pragma once

#include "engine/core/Value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace game::pending {

// Review.
void GameReviewController_ShowReview();

// Services: the hub, ad pacing, analytics.

}  // namespace game::pending
