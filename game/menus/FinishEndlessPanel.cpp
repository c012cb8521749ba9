/*
 * Shows the caller's message in the language's default font, and brings the home screen back when
 * it closes.
 */
#include "game/menus/FinishEndlessPanel.h"

#include "game/common/Texts.h"
#include "game/menus/Home.h"

namespace game {

void FinishEndlessPanel::Reflect(engine::TypeBuilder<FinishEndlessPanel>& t) {
  t.Field("messageText", &FinishEndlessPanel::messageText)
      .Method("SetUp", &FinishEndlessPanel::SetUp)
      .Method("Close", &FinishEndlessPanel::Close);
}
FILCH_REGISTER(FinishEndlessPanel)

void FinishEndlessPanel::PostInit() { Singleton<FinishEndlessPanel>::Claim(this, SecondInstance::LastWins); }

void FinishEndlessPanel::SetUp(std::string message) {
  if (engine::Text* t = messageText.Get()) {
    t->font = LocalizedDefaultFont();
    t->text = std::move(message);
  }
  Show();
}

void FinishEndlessPanel::Close() {
  PlayClick();
  if (Home* home = Home::Instance()) {
    // Home is refreshed and made visible before this panel closes. Active, unlike Show, does not
    // write the level caption again.
    home->SetUp();
    home->Active();
  }
  Panel::Close();
}

}  // namespace game
