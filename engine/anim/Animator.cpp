/*
 * Runs one object's state machine frame by frame. Each Advance first tries the transitions, then
 * moves the state's time, poses the object from the clip and last fires the events that the step
 * crossed. Every state entry goes through Enter, which resets the time, raises the entry serial
 * and binds the clip's curves to objects; sampling and event firing rely on all three. SetTrigger
 * and SetBool only write flags for the next Advance to read, while Play and SetController enter a
 * state at once.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("clip", &Animator::clip)
      .Field("updateMode", &Animator::updateMode)
      .Field("speed", &Animator::speed)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("SetBool", &Animator::SetBool)
      .Method("GetBool", &Animator::GetBool)
      .Method("Play", &Animator::Play);
}
FILCH_REGISTER(Animator)

namespace {
const std::string kNoState;
// A looping clip crossed many times in one frame (a long stall on real time) fires the events of
// its last passes only, instead of a burst.
constexpr int64_t kMaxPassesPerFrame = 8;
// Seconds of slack in the exit-time test, so rounding in the summed time does not hold a state a
// frame too long: 0.9999995 already counts as 1.
constexpr double kTimeEpsilon = 1e-6;

// A method without parameters takes any event and the argument is dropped. A whole number also
// fits a Float parameter, but a float does not fit an Int one.
bool ArgFits(const MethodInfo& m, const Value& arg) {
  if (m.args.empty()) return true;
  if (m.args.size() != 1) return false;
  switch (m.args[0]) {
    case ArgKind::Bool: return std::holds_alternative<bool>(arg);
    case ArgKind::Int: return std::holds_alternative<int32_t>(arg);
    case ArgKind::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int32_t>(arg);
    case ArgKind::String: return std::holds_alternative<std::string>(arg);
    default: return false;
  }
}
}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------------

void Animator::OnEnable() {
  // Joins the list even if loading then fails: Advance does nothing without a controller, and a
  // later SetController can start it without a new enable.
  EnsureAnimationModule(Engine::Current()).AddAnimator(this);
  if (EnsureLoaded()) Enter(controller_->defaultState);
}

void Animator::OnDisable() {
  std::fill(triggers_.begin(), triggers_.end(), 0);
  if (AnimationModule* m = AnimationModule::Current()) m->RemoveAnimator(this);
}

// Builds the key from the public fields, so a changed path is noticed at the next call; the
// "clip:" prefix keeps a lone clip apart from a controller of the same path. A reload leaves
// state_ at -1, and Advance does nothing until Enter is called.
bool Animator::EnsureLoaded() {
  std::string key = !controller.empty() ? controller.path : clip.empty() ? std::string() : "clip:" + clip.path;
  if (controller_ && key == loadedKey_) return true;
  controller_ = nullptr;
  state_ = -1;
  bindings_.clear();
  loadedKey_ = key;
  if (key.empty()) return false;
  AnimationModule& m = EnsureAnimationModule(Engine::Current());
  controller_ = !controller.empty() ? m.Controller(controller.path) : m.ControllerForClip(clip.path);
  if (!controller_) {
    std::string where = gameObject() ? gameObject()->Path() : std::string("?");
    const std::string& asset = controller.empty() ? clip.path : controller.path;
    Log::WarnOnce("animator:" + key + "@" + where,
                  "Animator on \"" + where + "\" does nothing: \"" + asset + "\" did not load");
    return false;
  }
  // One flag per parameter in the controller's order, so the indexes from FindTrigger and FindBool
  // fit directly. Values set under an earlier controller are lost here, but a plain disable and
  // enable does not come this far, which is how bools survive it.
  triggers_.assign(controller_->triggers.size(), 0);
  bools_.assign(controller_->boolDefaults.begin(), controller_->boolDefaults.end());
  return true;
}

// Giving the path already loaded restarts an active animator but keeps its bools. An inactive one
// only loads, and OnEnable enters the state later.
void Animator::SetController(const AssetPath& path) {
  controller = path;
  if (!EnsureLoaded()) return;
  if (isActiveAndEnabled()) Enter(controller_->defaultState);
}

// ---- parameters ----------------------------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
  if (!isActiveAndEnabled()) return;  // dropped: an inactive animator keeps no triggers for later
  if (!EnsureLoaded()) return;
  int i = controller_->FindTrigger(name);
  if (i < 0) {
    Log::WarnOnce("animtrigger:" + controller_->name + ":" + name,
                  controller_->name + " has no trigger \"" + name + "\"");
    return;
  }
  // Stays set until a transition takes it, ResetTrigger clears it or the animator is disabled;
  // setting it twice counts once.
  triggers_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  if (!controller_) return;
  int i = controller_->FindTrigger(name);
  if (i >= 0) triggers_[static_cast<size_t>(i)] = 0;
}

// Works on an inactive animator too: a value set before the first enable loads the controller
// here, and OnEnable then finds it loaded and keeps the value.
void Animator::SetBool(const std::string& name, bool value) {
  if (!EnsureLoaded()) return;
  int i = controller_->FindBool(name);
  if (i < 0) {
    Log::WarnOnce("animbool:" + controller_->name + ":" + name, controller_->name + " has no bool \"" + name + "\"");
    return;
  }
  bools_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) {
  if (!EnsureLoaded()) return false;
  int i = controller_->FindBool(name);
  return i >= 0 && bools_[static_cast<size_t>(i)] != 0;
}

void Animator::Play(const std::string& state) {
  if (!isActiveAndEnabled() || !EnsureLoaded()) return;
  int i = controller_->FindState(state);
  if (i < 0) {
    Log::WarnOnce("animstate:" + controller_->name + ":" + state,
                  controller_->name + " has no state \"" + state + "\"");
    return;
  }
  Enter(i);
}

const std::string& Animator::currentState() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->states[static_cast<size_t>(state_)].name;
}

// ---- playing -------------------------------------------------------------------------------------

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  // Time-0 events wait for the next Advance, so entering a state calls no event methods itself.
  entryPending_ = true;
  // Rises even when the same state is entered again, a restart that comparing state indexes would
  // miss.
  ++serial_;
  bindings_.clear();
  // Posed at once, so an object enabled after this frame's animation slot shows no stale frame.
  if (const AnimationClip* c = controller_->states[static_cast<size_t>(state)].clip.get()) {
    Bind(*c);
    Sample(*c, 0);
  }
}

// Fills bindings_ in step with the clip's curves, one entry each. Paths are looked up once per
// state entry, so a child added or renamed later is not picked up until the next Enter. A curve
// without a target keeps an empty binding, which Sample skips.
void Animator::Bind(const AnimationClip& c) {
  bindings_.assign(c.curves.size(), Binding{});
  GameObject* self = gameObject();
  for (size_t i = 0; i < c.curves.size(); ++i) {
    const ClipCurve& curve = c.curves[i];
    GameObject* target = curve.path.empty() ? self : transform().Find(curve.path);
    if (!target) {
      Log::WarnOnce("animpath:" + c.name + ":" + self->Path() + ":" + curve.path,
                    c.name + ": \"" + self->Path() + "\" has no child \"" + curve.path + "\"; its curves do nothing");
      continue;
    }
    bindings_[i].object = Handle<GameObject>(target);
    if (curve.property == CurveProperty::Alpha) {
      auto* group = target->GetComponent<CanvasGroup>();
      if (!group) {
        Log::WarnOnce("animalpha:" + c.name + ":" + target->Path(),
                      c.name + ": \"" + target->Path() + "\" has no CanvasGroup; its alpha curve does nothing");
      }
      bindings_[i].group = Handle<CanvasGroup>(group);
    }
  }
}

void Animator::Sample(const AnimationClip& c, double t) {
  // t is the state's running time and may lie past the clip's length; the curves are read at the
  // local time.
  float local = static_cast<float>(c.LocalTime(t));
  for (size_t i = 0; i < c.curves.size() && i < bindings_.size(); ++i) {
    GameObject* g = bindings_[i].object.Get();
    if (!g) continue;
    const ClipCurve& curve = c.curves[i];
    float v = curve.curve.Evaluate(local);
    Transform& tr = g->transform();
    switch (curve.property) {
      case CurveProperty::PositionX: tr.localPosition.x = v; break;
      case CurveProperty::PositionY: tr.localPosition.y = v; break;
      case CurveProperty::ScaleX: tr.localScale.x = v; break;
      case CurveProperty::ScaleY: tr.localScale.y = v; break;
      case CurveProperty::Rotation: tr.localRotation = v; break;
      case CurveProperty::Alpha:
        if (CanvasGroup* group = bindings_[i].group.Get()) group->alpha = v;
        break;
    }
  }
}

// Takes the first transition in the list whose conditions all hold. A state without a clip has
// length 0, so an exit time holds there at once.
void Animator::EvaluateTransitions() {
  const AnimatorController& c = *controller_;
  const AnimationClip* clipNow = c.states[static_cast<size_t>(state_)].clip.get();
  double length = clipNow ? clipNow->length : 0;
  for (const AnimatorTransition& tr : c.transitions) {
    if (tr.fromAny) {
      // Without this skip, a "*" transition held by a bool would restart its own target every
      // frame while the bool stays true.
      if (tr.to == state_) continue;
    } else if (std::find(tr.from.begin(), tr.from.end(), state_) == tr.from.end()) {
      continue;
    }
    // A set trigger is left alone if a later condition fails, so it can wait for the exit time.
    if (tr.trigger >= 0 && !triggers_[static_cast<size_t>(tr.trigger)]) continue;
    if (tr.boolParam >= 0 && (bools_[static_cast<size_t>(tr.boolParam)] != 0) != tr.boolValue) continue;
    // Time is not wrapped at the clip's end, so exit times above 1 work on loops: length 0.5 and
    // exitTime 2 hold from 1.0 seconds.
    if (tr.exitTime >= 0 && time_ + kTimeEpsilon < tr.exitTime * length) continue;
    if (tr.trigger >= 0) triggers_[static_cast<size_t>(tr.trigger)] = 0;
    Enter(tr.to);
    return;
  }
}

// Transitions are tried on the time reached last frame, so a state leaving at exitTime 1 has
// already shown its end pose. A state entered here is moved by this frame's dt as well.
void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0) return;
  // Keeps the controller (and so the clip) alive should an event replace it.
  std::shared_ptr<const AnimatorController> keep = controller_;
  EvaluateTransitions();
  const AnimatorState& st = keep->states[static_cast<size_t>(state_)];
  double t0 = time_;
  // A negative animator speed counts as 0, so time never runs backwards.
  double t1 = t0 + static_cast<double>(dt) * std::max(0.0f, speed) * st.speed;
  // Time and the entry flag are stored before events fire; an event that calls Play resets both,
  // and a later write would undo that.
  time_ = t1;
  bool fromStart = entryPending_;
  entryPending_ = false;
  const AnimationClip* c = st.clip.get();
  if (!c) return;
  // A step that began before the end still writes, which puts the end pose down. With length 1,
  // the step 0.9 to 1.1 samples and 1.1 to 1.3 does not. fromStart covers a clip of length 0.
  if (c->loop || fromStart || t0 < c->length) Sample(*c, t1);
  if (!c->events.empty()) FireEvents(*c, t0, t1, fromStart);
}

void Animator::FireEvents(const AnimationClip& c, double t0, double t1, bool fromStart) {
  // Each event fires once per pass: the frames' spans (t0, t1] never overlap, and a state's first
  // frame includes time 0.
  auto due = [&](double at) { return (fromStart ? at >= t0 : at > t0) && at <= t1; };
  uint32_t serial = serial_;
  if (!c.loop) {
    for (const ClipEvent& e : c.events)
      if (due(e.time) && !Fire(c, e, serial)) return;
    return;
  }
  double length = c.length;
  // Passes are counted from the state's start. With length 1 and a step from 0.8 to 2.3, passes 0
  // to 2 are tried, and an event at 0.5 fires once, at 1.5.
  auto first = static_cast<int64_t>(std::floor(t0 / length));
  auto last = static_cast<int64_t>(std::floor(t1 / length));
  // If last is 20, first becomes at least 13, which leaves eight passes.
  first = std::max(first, last - kMaxPassesPerFrame + 1);
  for (int64_t pass = first; pass <= last; ++pass) {
    double base = static_cast<double>(pass) * length;
    for (const ClipEvent& e : c.events)
      if (due(base + e.time) && !Fire(c, e, serial)) return;
  }
}

// Collects the receivers before calling any, because a call may add or destroy components while
// the list is being walked.
bool Animator::Fire(const AnimationClip& c, const ClipEvent& event, uint32_t serial) {
  GameObject* g = gameObject();
  const TypeInfo* only = event.typeName.empty() ? nullptr : Registry::Find(event.typeName);
  std::vector<std::pair<Handle<Component>, const MethodInfo*>> receivers;
  for (const auto& comp : g->components()) {
    if (comp->IsMarkedForDestruction()) continue;
    if (only && !comp->Type().IsA(*only)) continue;
    const MethodInfo* m = comp->Type().FindMethod(event.method);
    if (m && ArgFits(*m, event.arg)) receivers.emplace_back(Handle<Component>(comp.get()), m);
  }
  if (receivers.empty()) {
    std::string call = (only ? event.typeName + "." : std::string()) + event.method;
    Log::WarnOnce("animevent:" + c.name + ":" + call + "@" + g->Path(),
                  c.name + ": no component on \"" + g->Path() + "\" takes the event call " + call);
    // An event nobody takes does not stop the ones after it.
    return true;
  }
  Handle<Animator> self(this);
  // Every receiver still alive gets the call, even if an earlier one changed the state; the check
  // after the loop only holds back later events.
  for (auto& [target, method] : receivers) {
    Component* comp = target.Get();
    if (!comp) continue;
    if (method->args.empty()) method->invoke(comp, {});
    else method->invoke(comp, {event.arg});
  }
  // A call may have loaded a scene (this animator deleted), deactivated the object or changed state.
  Animator* me = self.Get();
  return me && me->serial_ == serial && me->isActiveAndEnabled();
}

}  // namespace engine
