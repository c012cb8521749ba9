/*
 * Ties the thief's skeleton, his rope and the finger together. Start finds the skeleton and its
 * bones, makes itself known to the rope, and leaves the building to SetUpBone, which waits a
 * moment and then calls Create with the arm and hand positions. From then on Update turns the
 * first touch into the rope's pointer calls, with isTouch carrying the finger's state from one
 * frame to the next. The mood methods go through Play and do nothing without an AnimControll.
 */
#include "game/thief/ThiefControll.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/level/AnimControll.h"
#include "game/level/GameController.h"
#include "game/level/LevelMap.h"
#include "game/thief/Rope.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void ThiefControll::Reflect(engine::TypeBuilder<ThiefControll>& t) {
  t.Field("rope", &ThiefControll::rope)
      .Field("main", &ThiefControll::main)
      .Field("anim_main", &ThiefControll::anim_main)
      .Field("armBoneName", &ThiefControll::armBoneName)
      .Field("handBoneName", &ThiefControll::handBoneName)
      .Field("idle", &ThiefControll::idle)
      .Field("stealing", &ThiefControll::stealing)
      .Field("steal_lose", &ThiefControll::steal_lose)
      .Field("win", &ThiefControll::win)
      .Field("lose", &ThiefControll::lose)
      .Field("fly", &ThiefControll::fly)
      .Field("targetBubble", &ThiefControll::targetBubble)
      .Field("CustomHand", &ThiefControll::CustomHand)
      .Field("customHandPos", &ThiefControll::customHandPos)
      .Field("loseAction", &ThiefControll::loseAction)
      .Field("startAction", &ThiefControll::startAction)
      .Field("objs", &ThiefControll::objs)
      .Field("isTouch", &ThiefControll::isTouch)
      .Method("GetBornArmPos", &ThiefControll::GetBornArmPos)
      .Method("ChangeToStealMode", &ThiefControll::ChangeToStealMode)
      .Method("ChangeToStealLose", &ThiefControll::ChangeToStealLose)
      .Method("ChangeToFlyMode", &ThiefControll::ChangeToFlyMode)
      .Method("ChangeToWin", &ThiefControll::ChangeToWin)
      .Method("ChangeToLose", &ThiefControll::ChangeToLose)
      .Method("DoStarAction", &ThiefControll::DoStarAction)
      .Method("DoLose", &ThiefControll::DoLose)
      .Method("HideAll", &ThiefControll::HideAll)
      .Method("SetUp", &ThiefControll::SetUp);
}
FILCH_REGISTER(ThiefControll)

void ThiefControll::Start() {
  // A second Start would hand the rope its owner again and build it twice.
  if (started_) return;
  started_ = true;
  // A reference set in the level data wins; the search only fills an empty one.
  if (!main) main = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>();
  if (!anim_main) anim_main = gameObject()->GetComponentInChildren<AnimControll>();
  if (engine::SkeletonAnimation* s = main.Get()) {
    // An empty name leaves the index as it was, -1 by default, which GetBornArmPos and SetUpBone
    // take as no bone.
    if (!armBoneName.empty()) armBone = s->FindBone(armBoneName);
    if (!handBoneName.empty()) handBone = s->FindBone(handBoneName);
  }
  if (RopeController* r = rope.Get()) r->OnStart(this);
  StartCoroutine(SetUpBone());
}

engine::Routine ThiefControll::SetUpBone() {
  co_await engine::WaitForSeconds{0.1f};
  // Looked up after the wait, because the rope may have gone in the meantime.
  RopeController* r = rope.Get();
  if (!r) co_return;
  Vec3 start = GetBornArmPos();
  // GetBornArmPos answers zero when it has no bone to ask, so the rope then starts at the thief's
  // own position.
  if (start.xy() == Vec2{}) start = {transform().position().xy(), 0};
  Vec3 end = customHandPos;
  if (!CustomHand) {
    engine::SkeletonAnimation* s = main.Get();
    // Without a hand bone the head rests at the arm, which makes a rope of no length.
    end = s && handBone >= 0 ? Vec3{s->BonePositionAt(handBone).xy(), 0} : start;
  }
  r->Create(start, end, true);
}

void ThiefControll::Update() {
  RopeController* r = rope.Get();
  if (!r) return;
  engine::Input& in = engine::Engine::Current().input();
  if (in.touchCount() == 0) {
    // isTouch is still set on the first frame without touches, so a release is reported even if
    // its Ended phase was not seen. After an Ended phase this is a second OnPointerUp for the same
    // release, which the rope has to accept.
    if (!isTouch) return;
    isTouch = false;
    engine::Log::Debug(engine::LogLevel::Info, "ResetPos");
    r->OnPointerUp();
    return;
  }
  isTouch = true;
  // Only the first touch steers the rope. Began just sets the offset; OnPointerDown waits for the
  // finger to move, and a resting finger sends nothing.
  switch (in.GetTouch(0).phase) {
    case engine::TouchPhase::Began: r->SetOffset(); break;
    case engine::TouchPhase::Moved: r->OnPointerDown(); break;
    case engine::TouchPhase::Ended: r->OnPointerUp(); break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled: break;
  }
}

Vec3 ThiefControll::GetBornArmPos() {
  engine::SkeletonAnimation* s = main.Get();
  if (!s || !s->valid() || armBone < 0) return {};
  return {s->BonePositionAt(armBone).xy(), 0};
}

void ThiefControll::Play(const std::string& name) {
  if (AnimControll* a = anim_main.Get()) a->SetAnimation(name);
}

void ThiefControll::ChangeToStealMode() { Play(stealing); }
void ThiefControll::ChangeToStealLose() { Play(steal_lose); }
void ThiefControll::ChangeToFlyMode() { Play(fly); }
void ThiefControll::ChangeToWin() { Play(win); }
void ThiefControll::ChangeToLose() { Play(lose); }

void ThiefControll::HideAll() {
  if (RopeController* r = rope.Get()) r->HideAll();
  if (engine::GameObject* b = targetBubble.Get()) b->SetActive(false);
}

// Builds the rope anew after the same short wait, with the bones Start found; it neither looks
// them up again nor repeats OnStart.
void ThiefControll::SetUp() { StartCoroutine(SetUpBone()); }

}  // namespace game
