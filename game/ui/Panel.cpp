/*
 * Gives windows their shared way of opening and closing. Show plays a sound and calls Active,
 * which registers the panel for the back key and activates its object. OnBack leads to Close and
 * so to Hide, which unregisters the panel and then either triggers the closing animation or calls
 * Deactive itself. Init looks up the animator that Hide depends on before it runs the panel's
 * PostInit.
 */
#include "game/ui/Panel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Trace.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/level/GameController.h"
#include "game/ui/BackButtonController.h"

namespace game {

void Panel::Reflect(engine::TypeBuilder<Panel>& t) {
  t.Field("ani", &Panel::ani)
      .Field("overrideBack", &Panel::overrideBack)
      .Method("OnBack", &Panel::OnBack)
      .Method("Show", &Panel::Show)
      .Method("Hide", &Panel::Hide)
      .Method("Deactive", &Panel::Deactive)
      .Method("Active", &Panel::Active)
      .Method("ShowAfterAd", &Panel::ShowAfterAd)
      .Method("Close", &Panel::Close)
      .Method("Init", &Panel::Init);
}
FILCH_REGISTER(Panel)

void Panel::OnBack() { Close(); }

void Panel::Show() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::popUpOpen, 0.5f);
  Active();
}

void Panel::Hide() {
  // Done as closing starts, not when it ends, so a back press during the animation is not sent to
  // this panel again.
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  engine::Animator* animator = ani.Get();
  if (animator && animator->isActiveAndEnabled()) {
    animator->SetTrigger("Close");
  } else {
    // Without a closing animation nothing would ever call Deactive: close at once.
    Deactive();
  }
}

void Panel::Deactive() {
  // Read before the change, so closing a panel that is already inactive traces nothing.
  bool wasOpen = gameObject()->activeSelf();
  gameObject()->SetActive(false);
  if (wasOpen) engine::Trace::Emit("panel_close", {{"panel", PanelName()}});
}

void Panel::Active() {
  if (BackButtonController* back = BackButtonController::Instance()) back->Register(this, overrideBack);
  bool wasOpen = gameObject()->activeSelf();
  gameObject()->SetActive(true);
  // Holds for one opening only. Register has just received it, and true there means no timed
  // SetBack.
  overrideBack = false;
  if (!wasOpen) engine::Trace::Emit("panel_open", {{"panel", PanelName()}});
}

void Panel::Close() { Hide(); }

void Panel::Init() {
  ani = gameObject()->GetComponent<engine::Animator>();
  _transform = &transform();
  PostInit();
}

void Panel::PlayClick() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
}

void Panel::SetCanTap(bool on) {
  if (GameController* gc = GameController::Instance()) gc->canTap = on;
}

}  // namespace game
