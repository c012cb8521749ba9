// The shell's own small panels: a message box, the quit confirmation, and the no-connection
// notice.
#pragma once

#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace game {

// Message box: SetUp fills in the texts, skipping a text whose handle is empty, and then opens the
// panel.
class MessagePanel : public Panel {
  FILCH_COMPONENT(MessagePanel, Panel)
 public:
  static MessagePanel* Instance() { return instance_.Get(); }
  engine::Handle<engine::Text> messageText;
  engine::Handle<engine::Text> titleText;

  void PostInit() override;
  void SetUp(std::string message, std::string title, bool overrideBackKey);
  void Deactive() override;

 private:
  static inline engine::Handle<MessagePanel> instance_;
};

// Quit confirmation. SetUp does not open it, so a caller also needs Show or Active.
class QuitPanel : public Panel {
  FILCH_COMPONENT(QuitPanel, Panel)
 public:
  static QuitPanel* Instance() { return instance_.Get(); }
  engine::Handle<engine::Text> messageText;

  void PostInit() override;
  void SetUp();
  void Quit();
  // Also runs for the back key, since OnBack calls Close.
  void Close() override;

 private:
  static inline engine::Handle<QuitPanel> instance_;
};

// No-connection notice, opened by SetUp. With a closing animation, taps stay off until the
// animation calls Deactive.
class UINoInternetPanel : public Panel {
  FILCH_COMPONENT(UINoInternetPanel, Panel)
 public:
  static UINoInternetPanel* instance() { return instance_.Get(); }

  void PostInit() override;
  void SetUp();
  void Deactive() override;

 private:
  static inline engine::Handle<UINoInternetPanel> instance_;
};

}  // namespace game
