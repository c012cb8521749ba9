/*
 * Fills the two texts, opens the box and holds the level's taps until Deactive gives them back.
 */
#include "game/ui/MessagePanel.h"

#include "game/common/Texts.h"

namespace game {

void MessagePanel::Reflect(engine::TypeBuilder<MessagePanel>& t) {
  t.Field("messageText", &MessagePanel::messageText)
      .Field("titleText", &MessagePanel::titleText)
      .Method("SetUp", &MessagePanel::SetUp);
}
FILCH_REGISTER(MessagePanel)

void MessagePanel::PostInit() { Singleton<MessagePanel>::Claim(this, SecondInstance::LastWins); }

void MessagePanel::SetUp(std::string message, std::string title, bool overrideBackKey) {
  if (engine::Text* m = messageText.Get()) {
    m->font = LocalizedDefaultFont();
    m->text = std::move(message);
  }
  if (engine::Text* tt = titleText.Get()) tt->text = std::move(title);
  // Must be set before Show, whose call to Active passes it to Register and then resets it to
  // false.
  overrideBack = overrideBackKey;
  Show();
  SetCanTap(false);
}

void MessagePanel::Deactive() {
  Panel::Deactive();
  SetCanTap(true);
  PlayClick();
}

}  // namespace game
