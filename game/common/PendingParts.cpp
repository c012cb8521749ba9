#include "game/common/PendingParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"

namespace game::pending {

using engine::Instances::Call;
using engine::Instances::CallOn;


namespace {
// Opens the named panel's SetUp when it exists; silent otherwise, as the caller stays put.
bool OpenIfBuilt(const char* type) {
  engine::Component* panel = engine::Instances::Find(type);
  if (!panel) return false;
  CallOn(panel, type, "SetUp");
  return true;
}
}  // namespace

bool SettingPanel_SetUp() { return OpenIfBuilt("SettingPanel"); }


void GameReviewController_ShowReview() { Call("GameReviewController", "ShowReview"); }


void PausePanel_SetUp() { Call("PausePanel", "SetUp"); }
void SettingPanel_CloseIfOpen() {
  engine::Component* panel = engine::Instances::Find("SettingPanel");
  if (panel && panel->gameObject()->activeSelf()) CallOn(panel, "SettingPanel", "Close");
}

}  // namespace game::pending
