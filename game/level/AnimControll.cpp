/*
 * Plays, queues and looks up animations on track 0 of one skeleton. Apart from setLayer, the calls
 * reach it through Skeleton(), which checks the handle afresh, so a missing or invalid skeleton
 * makes them do nothing. The delayed variants run as coroutines and fetch the skeleton again after
 * the wait, because it may have gone in the meantime.
 */
#include "game/level/AnimControll.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace game {

void AnimControll::Reflect(engine::TypeBuilder<AnimControll>& t) {
  t.Field("ani", &AnimControll::ani)
      .Method("SetAnimation", &AnimControll::SetAnimation)
      .Method("SetAnimationNoLoop", &AnimControll::SetAnimationNoLoop)
      .Method("SetAnimationNoLoopNoMix", &AnimControll::SetAnimationNoLoopNoMix)
      .Method("AddAnimation", &AnimControll::AddAnimation)
      .Method("AddAnimationWithDelay", &AnimControll::AddAnimationWithDelay)
      .Method("SetAnimationNoLoopDelay", &AnimControll::SetAnimationNoLoopDelay)
      .Method("checkAni", &AnimControll::checkAni)
      .Method("GetBonePos", &AnimControll::GetBonePos)
      .Method("setLayer", &AnimControll::setLayer);
}
FILCH_REGISTER(AnimControll)

void AnimControll::Awake() {
  if (!ani) ani = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
}

engine::SkeletonAnimation* AnimControll::Skeleton() {
  engine::SkeletonAnimation* s = ani.Get();
  // The warning key holds the object's path, so repeated calls on one object do not flood the log
  // while another object still gets its own warning.
  if (!s || !s->valid())
    engine::Log::WarnOnce("AnimControll no skeleton " + gameObject()->Path(),
                          "AnimControll on " + gameObject()->Path() + " has no working skeleton; calls do nothing");
  return s && s->valid() ? s : nullptr;
}

bool AnimControll::checkAni(std::string name) {
  engine::SkeletonAnimation* s = Skeleton();
  // False also when there is no skeleton, so the callers that go on to use the pointer test it
  // separately.
  return s && s->CurrentAnimationName(0) == name;
}

void AnimControll::SetAnimation(std::string name) {
  if (engine::SkeletonAnimation* s = Skeleton(); s && !checkAni(name)) s->SetAnimation(0, name, true);
}

void AnimControll::SetAnimationNoLoop(std::string name) {
  if (engine::SkeletonAnimation* s = Skeleton(); s && !checkAni(name)) s->SetAnimation(0, name, false);
}

void AnimControll::SetAnimationNoLoopNoMix(std::string name) { SetAnimationNoLoop(std::move(name)); }

void AnimControll::AddAnimation(std::string name) {
  // The check sees only the animation playing now; a name that is queued but not yet current does
  // not count.
  if (engine::SkeletonAnimation* s = Skeleton(); s && !checkAni(name)) s->AddAnimation(0, name, true, 0);
}

void AnimControll::AddAnimationWithDelay(std::string name) {
  // The check happens at the call, not after the wait: a name that becomes current during the 0.4
  // seconds is still queued.
  if (Skeleton() && !checkAni(name)) StartCoroutine(DelayAdd(std::move(name)));
}

void AnimControll::SetAnimationNoLoopDelay(std::string name) { StartCoroutine(DelaySetAnim(std::move(name))); }

// The name is taken by value so that the text lives in the coroutine across the wait; a reference
// could outlive the caller's string.
engine::Routine AnimControll::DelayAdd(std::string name) {
  co_await engine::WaitForSeconds{kAddDelay};
  if (engine::SkeletonAnimation* s = Skeleton()) s->AddAnimation(0, name, true, 0);
}

engine::Routine AnimControll::DelaySetAnim(std::string name) {
  co_await engine::WaitForSeconds{kSetDelay};
  if (engine::SkeletonAnimation* s = Skeleton(); s && !checkAni(name)) s->SetAnimation(0, name, false);
}

engine::Vec3 AnimControll::GetBonePos(std::string name) {
  engine::SkeletonAnimation* s = Skeleton();
  if (!s) return ani ? ani->transform().position() : transform().position();
  return s->GetBonePosition(name);
}

void AnimControll::setLayer(int32_t layer) {
  // Goes to the handle directly instead of Skeleton(), so the order can be set even while the
  // skeleton is not valid.
  engine::SkeletonAnimation* s = ani.Get();
  auto* r = s ? s->gameObject()->GetComponent<engine::SkeletonRenderer>() : nullptr;
  if (!r) {
    engine::Log::WarnOnce("AnimControll no renderer " + gameObject()->Path(),
                          "AnimControll on " + gameObject()->Path() + " has no skeleton renderer to sort");
    return;
  }
  r->sortingOrder = layer;
}

}  // namespace game
