// Every window of the interface is a panel: opened with Show/Active (onto the back stack),
// closed with Close/Hide (off the stack, closing animation, which ends by calling Deactive).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

// Closed by the back key.
class IBack {
 public:
  virtual ~IBack() = default;
  virtual void OnBack() = 0;
};

class Panel : public engine::Component, public IBack {
  FILCH_COMPONENT(Panel, engine::Component)
 public:
  engine::Handle<engine::Animator> ani;
  engine::Transform* _transform = nullptr;
  bool overrideBack = false;

  void OnBack() override;
  virtual void Show();
  virtual void Hide();
  // Ends the closing animation: the panel's object goes inactive.
  virtual void Deactive();
  virtual void Active();
  virtual void ShowAfterAd() {}
  virtual void Close();
  // The panel's own start-up, where it takes its Instance.
  virtual void PostInit() = 0;

  // Takes the animator and transform, then the panel's own PostInit.
  void Init();
  // The class name traced at opening and closing.
  std::string PanelName() const { return Type().name; }

 protected:
  // The click a panel sounds as it goes.
  static void PlayClick();
  // Holds the level's taps while a panel that covers it is open.
  static void SetCanTap(bool on);
};

}  // namespace game
