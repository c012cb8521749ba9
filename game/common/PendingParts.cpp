/*
 * Forwards the review request by type and method name, both plain strings the compiler cannot
 * check.
 */
#include "game/common/PendingParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"

namespace game::pending {

using engine::Instances::Call;

void GameReviewController_ShowReview() { Call("GameReviewController", "ShowReview"); }


}  // namespace game::pending
