/*
 * Passes a confirmed quit to the engine, and sets the HUD's canBack both on set-up and on closing.
 */
#include "game/ui/QuitPanel.h"

#include "engine/core/Engine.h"
#include "game/ui/GameUI.h"

namespace game {

void QuitPanel::Reflect(engine::TypeBuilder<QuitPanel>& t) {
  t.Field("messageText", &QuitPanel::messageText).Method("SetUp", &QuitPanel::SetUp).Method("Quit", &QuitPanel::Quit);
}
FILCH_REGISTER(QuitPanel)

namespace {
void SetHudCanBack() {
  if (GameUI* ui = GameUI::Instance()) ui->canBack = true;
}
}  // namespace

void QuitPanel::PostInit() { Singleton<QuitPanel>::Claim(this, SecondInstance::LastWins); }
void QuitPanel::SetUp() { SetHudCanBack(); }
void QuitPanel::Quit() { engine::Engine::Current().RequestQuit(0); }
// The back key comes this way too, since Panel::OnBack calls the virtual Close.
void QuitPanel::Close() {
  Hide();
  SetHudCanBack();
}

}  // namespace game
