#include "game/ui/QuitPanel.h"

#include "engine/core/Engine.h"
#include "game/common/PendingParts.h"

namespace game {

void QuitPanel::Reflect(engine::TypeBuilder<QuitPanel>& t) {
  t.Field("messageText", &QuitPanel::messageText).Method("SetUp", &QuitPanel::SetUp).Method("Quit", &QuitPanel::Quit);
}
FILCH_REGISTER(QuitPanel)

void QuitPanel::PostInit() { Singleton<QuitPanel>::Claim(this, SecondInstance::LastWins); }
void QuitPanel::SetUp() { pending::GameUI_SetCanBack(true); }
void QuitPanel::Quit() { engine::Engine::Current().RequestQuit(0); }
void QuitPanel::Close() {
  Hide();
  pending::GameUI_SetCanBack(true);
}

}  // namespace game
