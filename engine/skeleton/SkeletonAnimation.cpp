/*
 * Plays a skeleton's animations on a game object and brings its pose up to date on demand.
 * Initialize gets shared data from SkeletonDataCache and builds skeleton_ and state_ as a pair.
 * Update and the methods that change tracks go through EnsurePose, which steps time in Advance,
 * applies the state when poseDirty_ is set and then refreshes world transforms; advancedFrame_
 * stops a second step in the same frame. Events raised by the state return through OnStateEvent,
 * first to the scene bindings and then to the listeners.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& t) {
  t.Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("initialSkin", &SkeletonAnimation::initialSkin)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("events", &SkeletonAnimation::events)
      .Field("lastEventName", &SkeletonAnimation::lastEventName)
      .Method("Initialize", &SkeletonAnimation::Initialize)
      .Method("SetAnimation", &SkeletonAnimation::SetAnimation)
      .Method("AddAnimation", &SkeletonAnimation::AddAnimation)
      .Method("SetEmptyAnimation", &SkeletonAnimation::SetEmptyAnimation)
      .Method("AddEmptyAnimation", &SkeletonAnimation::AddEmptyAnimation)
      .Method("ClearTracks", &SkeletonAnimation::ClearTracks)
      .Method("SetSkin", &SkeletonAnimation::SetSkin);
}
FILCH_REGISTER(SkeletonAnimation)

void SkeletonAnimation::Awake() { Initialize(); }

void SkeletonAnimation::OnEnable() {
  // Time spent inactive is not caught up: the animation resumes where it stopped.
  if (Engine::HasCurrent()) advancedFrame_ = Time::frameCount();
}

void SkeletonAnimation::Update() { EnsurePose(); }

void SkeletonAnimation::Initialize() {
  skeleton_.reset();
  retiredState_ = std::move(state_);
  data_.reset();
  poseDirty_ = true;
  if (skeletonData.empty()) return;
  const std::string assets = Engine::HasCurrent() ? Engine::Current().assetsDir : "assets";
  data_ = SkeletonDataCache::Load(assets, skeletonData.path);
  // On failure skeleton_ and state_ are both null. EnsurePose tests only skeleton_ before it uses
  // state_, so the two must be built together.
  if (!data_) return;
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  state_->listener = [this](const AnimationStateEvent& ev) { OnStateEvent(ev); };
  // "default" is not looked up, so a file with no skin of that name causes no warning.
  if (!initialSkin.empty() && initialSkin != "default") SetSkin(initialSkin);
  if (!animationName.empty()) SetAnimation(0, animationName, loop);
  // Counts this frame as already advanced, so the new state is not moved on by the delta time of
  // the frame that built it.
  if (Engine::HasCurrent()) advancedFrame_ = Time::frameCount();
}

void SkeletonAnimation::WarnUnknown(const char* what, const std::string& name) {
  const std::string file = data_ ? data_->file : skeletonData.path;
  // The key holds the file but not the object: two objects with the same file and the same wrong
  // name share one warning, which shows the path of the first.
  Log::WarnOnce("skeleton " + file + " " + what + " " + name,
                file + ": no " + what + " \"" + name + "\" (on " + gameObject()->Path() + ")");
}

void SkeletonAnimation::Advance() {
  if (!state_ || !Engine::HasCurrent()) return;
  const int64_t frame = Time::frameCount();
  if (frame == advancedFrame_) return;
  if (!isActiveAndEnabled()) return;
  // Stamped before the update, so a listener that asks for the pose while the state is updating
  // finds the frame done and does not step it twice.
  advancedFrame_ = frame;
  state_->Update(Time::deltaTime() * timeScale);
  poseDirty_ = true;
}

void SkeletonAnimation::EnsurePose() {
  if (!skeleton_) return;
  Advance();
  if (poseDirty_) {
    state_->Apply(*skeleton_);
    poseDirty_ = false;
  }
  // Done on every call, outside the dirty check, because the object can move within a frame while
  // its animation stays the same.
  skeleton_->rootTransform = transform().LocalToWorld();
  skeleton_->UpdateWorldTransform();
}

bool SkeletonAnimation::SetAnimation(int32_t track, const std::string& name, bool loopIt) {
  if (!state_) return false;
  EnsurePose();  // the crossfade starts from what is shown now
  if (!state_->SetAnimation(track, name, loopIt)) {
    // If the data has the animation, the state must have refused the track, so the message blames
    // that instead of the name.
    WarnUnknown(HasAnimation(name) ? "track for" : "animation", name);
    return false;
  }
  // Time has already advanced this frame, so only this flag makes the next EnsurePose apply the
  // new entry.
  poseDirty_ = true;
  return true;
}

bool SkeletonAnimation::AddAnimation(int32_t track, const std::string& name, bool loopIt, float delay) {
  if (!state_) return false;
  EnsurePose();
  if (!state_->AddAnimation(track, name, loopIt, delay)) {
    WarnUnknown(HasAnimation(name) ? "track for" : "animation", name);
    return false;
  }
  poseDirty_ = true;
  return true;
}

void SkeletonAnimation::SetEmptyAnimation(int32_t track, float mixDuration) {
  if (!state_) return;
  EnsurePose();
  state_->SetEmptyAnimation(track, mixDuration);
  poseDirty_ = true;
}

void SkeletonAnimation::AddEmptyAnimation(int32_t track, float mixDuration, float delay) {
  if (!state_) return;
  EnsurePose();
  state_->AddEmptyAnimation(track, mixDuration, delay);
  poseDirty_ = true;
}

void SkeletonAnimation::ClearTracks() {
  if (!state_) return;
  EnsurePose();
  state_->ClearTracks();
  poseDirty_ = true;
}

std::string SkeletonAnimation::CurrentAnimationName(int32_t track) {
  if (!state_) return {};
  Advance();
  return state_->CurrentName(track);
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const {
  return data_ && data_->FindAnimation(name) != nullptr;
}

void SkeletonAnimation::SetSkin(const std::string& name) {
  if (!skeleton_) return;
  if (!skeleton_->SetSkin(name)) WarnUnknown("skin", name);
}

std::string SkeletonAnimation::SkinName() const { return skeleton_ ? skeleton_->skinName() : std::string(); }

int SkeletonAnimation::FindBone(const std::string& name) {
  if (!skeleton_) return -1;
  int bone = skeleton_->FindBone(name);
  if (bone < 0) WarnUnknown("bone", name);
  return bone;
}

Vec3 SkeletonAnimation::BonePositionAt(int bone) {
  const Vec3 own = transform().position();
  if (!skeleton_ || bone < 0 || bone >= static_cast<int>(skeleton_->data().bones.size())) return own;
  EnsurePose();
  // Bones lie in a plane, so depth comes from the object: a bone at (3, 4) on an object with z 5
  // gives (3, 4, 5).
  return Vec3(skeleton_->BoneWorldPosition(bone), own.z);
}

Vec3 SkeletonAnimation::GetBonePosition(const std::string& name) {
  if (!skeleton_) return transform().position();
  return BonePositionAt(FindBone(name));
}

int SkeletonAnimation::AddEventListener(std::function<void(const AnimationStateEvent&)> fn) {
  listeners_.emplace_back(nextListener_, std::move(fn));
  // Ids count up and are not reused, so removing an old id twice cannot drop a newer listener.
  return nextListener_++;
}

void SkeletonAnimation::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SkeletonAnimation::OnStateEvent(const AnimationStateEvent& ev) {
  if (ev.kind == AnimationStateEvent::Kind::Event && ev.event) {
    lastEventName = ev.event->name;
    for (const SkeletonEventBinding& b : events)
      if (b.name == ev.event->name) b.action.Invoke();
  }
  // A copy: a listener may remove itself.
  auto listeners = listeners_;
  // Because of the copy, a listener removed by an earlier one still gets this event, and one added
  // now starts with the next.
  for (auto& [id, fn] : listeners) fn(ev);
}

}  // namespace engine
