// A message box of the shell: a title and a message over the game, which stops taking taps
// while it is open.
#pragma once

#include "engine/ui/Text.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <string>

namespace game {

class MessagePanel : public Panel {
  FILCH_COMPONENT(MessagePanel, Panel)
 public:
  // The last one initialised wins.
  static MessagePanel* Instance() { return Singleton<MessagePanel>::Get(); }
  engine::Handle<engine::Text> messageText;
  engine::Handle<engine::Text> titleText;

  void PostInit() override;
  void SetUp(std::string message, std::string title, bool overrideBackKey);
  void Deactive() override;
};

}  // namespace game
