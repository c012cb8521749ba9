/*
 * Switches a skeleton between two animations by counting down in Update, choosing the countdown by
 * the name of the animation now on track 0. While some other animation plays, neither countdown
 * moves.
 */
#include "game/level/SkeAnimControll.h"

#include "engine/core/Engine.h"
#include "game/level/RandomSpineEffect.h"

namespace game {

void SkeAnimControll::Reflect(engine::TypeBuilder<SkeAnimControll>& t) {
  t.Field("anim", &SkeAnimControll::anim)
      .Field("delaytime", &SkeAnimControll::delaytime)
      .Field("delay2", &SkeAnimControll::delay2)
      .Field("startAni", &SkeAnimControll::startAni)
      .Field("endAni", &SkeAnimControll::endAni)
      .Field("orginalDelay", &SkeAnimControll::orginalDelay)
      .Field("orginal2", &SkeAnimControll::orginal2)
      .Field("startAnim", &SkeAnimControll::startAnim)
      .Field("endAnim", &SkeAnimControll::endAnim)
      .Field("warning", &SkeAnimControll::warning)
      .Field("iswarned", &SkeAnimControll::iswarned)
      .Field("sk", &SkeAnimControll::sk);
}
FILCH_REGISTER(SkeAnimControll)

void SkeAnimControll::Start() {
  // Despite their names, these two hold the time left and are refilled at each switch; delaytime
  // and delay2 keep the set lengths.
  orginalDelay = delaytime;
  orginal2 = delay2;
}

void SkeAnimControll::Update() {
  engine::SkeletonAnimation* a = anim.Get();
  if (!a || !a->valid()) return;
  const float dt = engine::Time::deltaTime();
  if (a->CurrentAnimationName(0) == startAni) {
    if (orginalDelay > 0) {
      // With delaytime 3 the warning comes after about 1.9 seconds; with delaytime 1, already
      // under the lead, it comes on the first counted frame. iswarned holds it to one per round.
      if (orginalDelay < kWarningLead && !iswarned) {
        warning.Invoke();
        iswarned = true;
      }
      orginalDelay -= dt;
    } else {
      endAnim.Invoke();
      a->SetAnimation(0, endAni, false);
      orginalDelay = delaytime;
    }
  }
  // Also in the frame that just switched to the one-shot: that frame counts toward delay2.
  if (a->CurrentAnimationName(0) == endAni) {
    if (orginal2 > 0) {
      orginal2 -= dt;
    } else {
      startAnim.Invoke();
      a->SetAnimation(0, startAni, true);
      iswarned = false;
      orginal2 = delay2;
    }
  }
}

}  // namespace game
