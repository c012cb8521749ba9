// Routes the back key to the top-most open panel, with a dead time after each press and a
// one-second disarm after every opening.
#pragma once

#include "engine/core/Registry.h"
#include "game/common/Singleton.h"
#include "game/ui/Panel.h"

#include <vector>

namespace game {

class BackButtonController : public engine::Component {
  FILCH_COMPONENT(BackButtonController, engine::Component)
 public:
  static BackButtonController* Instance() { return Singleton<BackButtonController>::Get(); }

  bool canBack = true;
  float timeBetweenBack = 0.5f;
  float timer = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Register(IBack* panel, bool setBackManually);
  void UnRegister(IBack* panel);
  void Back();
  bool GetCanBack() const { return canBack; }
  // Open panels, the most recent last.
  std::vector<IBack*> Stack() const;

 private:
  void SetBack() { canBack = true; }
  static engine::Component* AsComponent(IBack* b);

  std::vector<engine::Handle<engine::Component>> stack_;
  bool firstEnable_ = true;
};

}  // namespace game
