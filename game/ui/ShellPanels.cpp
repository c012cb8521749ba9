/*
 * Implements three panels: a message box, a quit confirmation and a no-connection notice. They
 * reach the level and the HUD through engine::Instances, by class and field name. The box and the
 * notice stop taps after Show and allow them again in Deactive, so closing has to end in Deactive
 * for the level to respond.
 */
#include "game/ui/ShellPanels.h"

#include "engine/core/Engine.h"
#include "engine/core/Instances.h"
#include "game/common/Texts.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"

namespace game {

namespace {
void PlayClick() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
}
// The compiler cannot check these strings, so a renamed class or field has to be changed here by
// hand.
void SetCanTap(bool on) { engine::Instances::SetField("GameController", "canTap", on); }
}  // namespace

void MessagePanel::Reflect(engine::TypeBuilder<MessagePanel>& t) {
  t.Field("messageText", &MessagePanel::messageText)
      .Field("titleText", &MessagePanel::titleText)
      .Method("SetUp", &MessagePanel::SetUp);
}
FILCH_REGISTER(MessagePanel)

void MessagePanel::PostInit() { instance_ = this; }

void MessagePanel::SetUp(std::string message, std::string title, bool overrideBackKey) {
  if (engine::Text* m = messageText.Get()) {
    m->font = LocalizedDefaultFont();
    m->text = std::move(message);
  }
  if (engine::Text* tt = titleText.Get()) tt->text = std::move(title);
  // Goes before Show, because Panel::Active reads it for Register and then clears it.
  overrideBack = overrideBackKey;
  Show();
  SetCanTap(false);
}

void MessagePanel::Deactive() {
  Panel::Deactive();
  SetCanTap(true);
  PlayClick();
}

void QuitPanel::Reflect(engine::TypeBuilder<QuitPanel>& t) {
  t.Field("messageText", &QuitPanel::messageText).Method("SetUp", &QuitPanel::SetUp).Method("Quit", &QuitPanel::Quit);
}
FILCH_REGISTER(QuitPanel)

void QuitPanel::PostInit() { instance_ = this; }
void QuitPanel::SetUp() { engine::Instances::SetField("GameUI", "canBack", true); }
void QuitPanel::Quit() { engine::Engine::Current().RequestQuit(0); }
// Hide may only start the closing animation, so canBack can be set while the panel is still
// visible.
void QuitPanel::Close() {
  Hide();
  engine::Instances::SetField("GameUI", "canBack", true);
}

void UINoInternetPanel::Reflect(engine::TypeBuilder<UINoInternetPanel>& t) {
  t.Method("SetUp", &UINoInternetPanel::SetUp);
}
FILCH_REGISTER(UINoInternetPanel)

void UINoInternetPanel::PostInit() { instance_ = this; }

void UINoInternetPanel::SetUp() {
  Show();
  SetCanTap(false);
}

void UINoInternetPanel::Deactive() {
  PlayClick();
  Panel::Deactive();
  SetCanTap(true);
}

}  // namespace game
