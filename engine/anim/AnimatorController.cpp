/*
 * Turns a controller's JSON document into a state machine whose parts refer to each other by
 * index, and looks those indices up by name. One reader walks the document in dependency order:
 * parameters, then states with their clips, then the default state and the transitions, which
 * search the names already stored. Errors gather in one load context and reading goes on where it
 * can, so a single load can report several mistakes. The controller is handed out only if that
 * context holds no error. A controller can also be built straight from one clip, without any JSON.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Registry.h"

#include <algorithm>

namespace engine {

namespace {
// Exact, case-sensitive search from the front. The -1 for a missing name is also what a
// transition's trigger and boolParam hold when it has no such condition, so callers must tell the
// two cases apart.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

int AnimatorController::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindTrigger(std::string_view trigger) const { return IndexOf(triggers, trigger); }
int AnimatorController::FindBool(std::string_view param) const { return IndexOf(bools, param); }

// The clip must not be null, since its name is read at once. defaultState keeps its 0, which is
// the index of the only state.
std::shared_ptr<AnimatorController> AnimatorController::ForClip(std::shared_ptr<const AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>();
  c->name = clip->name;
  // Braced initializers run left to right, so the name is copied before the pointer is moved from;
  // with the clip placed first, clip->name would read through a null pointer.
  c->states.push_back(AnimatorState{clip->name, std::move(clip), 1});
  return c;
}

namespace {

using animjson::OnlyKeys;

// Fills the controller it is given in place. After an error the controller may lack entries, so
// the caller must check the context before using it.
class ControllerReader {
 public:
  ControllerReader(LoadContext& ctx, AnimatorController& c, const AnimatorController::ClipSource& clips,
                   std::vector<std::string>& clipErrors)
      : ctx_(ctx), c_(c), clips_(clips), clipErrors_(clipErrors) {}

  // The order of the blocks matters, not the order of keys in the document: bools are checked
  // against the triggers, and transitions need the indices of all three lists.
  void Read(const nlohmann::json& doc) {
    if (!doc.is_object()) return ctx_.Error("expected a controller object, found " + JsonKind(doc));
    OnlyKeys(doc, {"about", "triggers", "bools", "defaultState", "states", "transitions"}, ctx_);
    if (doc.contains("triggers")) {
      LoadContext::Scope s(ctx_, "triggers");
      Names(doc["triggers"], c_.triggers);
    }
    if (doc.contains("bools")) {
      LoadContext::Scope s(ctx_, "bools");
      const auto& b = doc["bools"];
      if (!b.is_object()) {
        ctx_.Error("expected an object of bool parameters and their starting values, found " + JsonKind(b));
      } else {
        // bools and boolDefaults are parallel, so both are pushed together and only after the
        // checks have passed. With bools {"lit": false}, index 0 is "lit" in one and false in the
        // other.
        for (auto it = b.begin(); it != b.end(); ++it) {
          LoadContext::Scope si(ctx_, it.key());
          bool v = false;
          if (!animjson::ReadBool(it.value(), v, ctx_)) continue;
          if (IndexOf(c_.triggers, it.key()) >= 0) {
            ctx_.Error("\"" + it.key() + "\" is already a trigger");
            continue;
          }
          c_.bools.push_back(it.key());
          c_.boolDefaults.push_back(v);
        }
      }
    }
    if (!doc.contains("states")) {
      ctx_.Error("a controller needs \"states\"");
    } else {
      LoadContext::Scope s(ctx_, "states");
      const auto& states = doc["states"];
      if (!states.is_array() || states.empty()) {
        ctx_.Error("expected a non-empty list of states, found " + JsonKind(states));
      } else {
        for (size_t i = 0; i < states.size(); ++i) {
          LoadContext::Scope si(ctx_, i);
          State(states[i]);
        }
      }
    }
    // Without this key the index stays 0, the first state in the list.
    if (doc.contains("defaultState")) {
      LoadContext::Scope s(ctx_, "defaultState");
      std::string name;
      if (animjson::ReadString(doc["defaultState"], name, ctx_)) {
        c_.defaultState = c_.FindState(name);
        // The -1 of a failed search is put back to 0 so the index never stays negative. With no
        // states stored the message is left out, as the trouble then lies in the states
        // themselves.
        if (c_.defaultState < 0) {
          c_.defaultState = 0;
          if (!c_.states.empty()) ctx_.Error("no state named \"" + name + "\"");
        }
      }
    }
    if (doc.contains("transitions")) {
      LoadContext::Scope s(ctx_, "transitions");
      const auto& ts = doc["transitions"];
      if (!ts.is_array()) {
        ctx_.Error("expected a list of transitions, found " + JsonKind(ts));
      } else {
        for (size_t i = 0; i < ts.size(); ++i) {
          LoadContext::Scope si(ctx_, i);
          Transition(ts[i]);
        }
      }
    }
  }

 private:
  // A rejected name is skipped and the rest are still read, so ["open", "", "open"] reports both
  // the empty and the repeated name and stores "open" once.
  void Names(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return ctx_.Error("expected a list of names, found " + JsonKind(j));
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx_, i);
      std::string name;
      if (!animjson::ReadString(j[i], name, ctx_)) continue;
      if (name.empty()) ctx_.Error("a parameter needs a name");
      else if (IndexOf(out, name) >= 0) ctx_.Error("\"" + name + "\" is listed twice");
      else out.push_back(std::move(name));
    }
  }

  // A state without a usable, unique name is not stored. A bad speed or clip is reported but the
  // state is stored all the same, so transitions that name it do not add errors of their own.
  void State(const nlohmann::json& j) {
    if (!j.is_object()) return ctx_.Error("expected a state object, found " + JsonKind(j));
    OnlyKeys(j, {"name", "clip", "speed"}, ctx_);
    AnimatorState st;
    if (!j.contains("name")) return ctx_.Error("a state needs a \"name\"");
    {
      LoadContext::Scope s(ctx_, "name");
      if (!animjson::ReadString(j["name"], st.name, ctx_)) return;
      if (st.name.empty()) return ctx_.Error("a state needs a name");
      if (c_.FindState(st.name) >= 0) return ctx_.Error("a second state named \"" + st.name + "\"");
    }
    if (j.contains("speed")) {
      LoadContext::Scope s(ctx_, "speed");
      // Zero is accepted; only negative speeds are refused.
      if (animjson::ReadNumber(j["speed"], st.speed, ctx_) && st.speed < 0) {
        ctx_.Error("a state's speed must not be negative");
      }
    }
    if (j.contains("clip")) {
      LoadContext::Scope s(ctx_, "clip");
      std::string path;
      if (animjson::ReadString(j["clip"], path, ctx_)) {
        if (!animjson::IsSafeAssetPath(path)) {
          ctx_.Error("clip path \"" + path + "\" must be relative and stay inside the assets folder");
        } else {
          // The clip's own errors are collected apart from the context's, and kept only when no
          // clip came back. A state without a "clip" key keeps a null clip, which is valid.
          std::vector<std::string> errors;
          st.clip = clips_(path, errors);
          if (!st.clip) {
            ctx_.Error("clip \"" + path + "\" did not load");
            clipErrors_.insert(clipErrors_.end(), errors.begin(), errors.end());
          }
        }
      }
    }
    c_.states.push_back(std::move(st));
  }

  // Answers -1 both for a value that is not a readable string and for an unknown state. All states
  // are stored by now, so a transition may name one listed anywhere in the document.
  int StateRef(const nlohmann::json& j) {
    std::string name;
    if (!animjson::ReadString(j, name, ctx_)) return -1;
    int i = c_.FindState(name);
    if (i < 0) ctx_.Error("no state named \"" + name + "\"");
    return i;
  }

  void Transition(const nlohmann::json& j) {
    if (!j.is_object()) return ctx_.Error("expected a transition object, found " + JsonKind(j));
    OnlyKeys(j, {"from", "to", "trigger", "bool", "value", "exitTime"}, ctx_);
    // ok only drops to false and is never raised again; the checks carry on after a failure so
    // that each bad key gets its own message.
    AnimatorTransition t;
    bool ok = true;
    if (!j.contains("from")) {
      ctx_.Error("a transition needs \"from\" (a state, a list of states or \"*\")");
      ok = false;
    } else {
      LoadContext::Scope s(ctx_, "from");
      const auto& f = j["from"];
      // "*" is a wildcard only as a plain string. Inside a list it goes through StateRef like any
      // other name.
      if (f.is_string() && f.get<std::string>() == "*") {
        t.fromAny = true;
      } else if (f.is_array()) {
        for (size_t i = 0; i < f.size(); ++i) {
          LoadContext::Scope si(ctx_, i);
          int st = StateRef(f[i]);
          if (st < 0) ok = false;
          else t.from.push_back(st);
        }
        if (f.empty()) {
          ctx_.Error("an empty list of states");
          ok = false;
        }
      } else {
        int st = StateRef(f);
        if (st < 0) ok = false;
        else t.from.push_back(st);
      }
    }
    if (!j.contains("to")) {
      ctx_.Error("a transition needs \"to\"");
      ok = false;
    } else {
      LoadContext::Scope s(ctx_, "to");
      t.to = StateRef(j["to"]);
      ok = t.to >= 0 && ok;
    }
    if (j.contains("trigger")) {
      LoadContext::Scope s(ctx_, "trigger");
      std::string name;
      if (animjson::ReadString(j["trigger"], name, ctx_)) {
        t.trigger = c_.FindTrigger(name);
        if (t.trigger < 0) ctx_.Error("\"" + name + "\" is not one of the controller's triggers");
      }
      // Covers an unreadable name as well, since trigger then still holds its initial -1. Stored
      // like that, the transition would look as if it had no trigger condition.
      ok = t.trigger >= 0 && ok;
    }
    if (j.contains("bool")) {
      LoadContext::Scope s(ctx_, "bool");
      std::string name;
      if (animjson::ReadString(j["bool"], name, ctx_)) {
        t.boolParam = c_.FindBool(name);
        if (t.boolParam < 0) ctx_.Error("\"" + name + "\" is not one of the controller's bools");
      }
      ok = t.boolParam >= 0 && ok;
    }
    if (j.contains("value")) {
      LoadContext::Scope s(ctx_, "value");
      if (!j.contains("bool")) {
        ctx_.Error("\"value\" belongs with a \"bool\"");
        ok = false;
      } else {
        // ReadBool stands left of && so that it runs, and can report, even when ok is already
        // false.
        ok = animjson::ReadBool(j["value"], t.boolValue, ctx_) && ok;
      }
    }
    if (j.contains("exitTime")) {
      LoadContext::Scope s(ctx_, "exitTime");
      if (animjson::ReadNumber(j["exitTime"], t.exitTime, ctx_)) {
        // A negative exitTime means "no such condition" in the stored transition, so -0.5 would
        // silently drop the condition. Zero is allowed and is met as soon as the state is entered.
        if (t.exitTime < 0) {
          ctx_.Error("exitTime must not be negative");
          ok = false;
        }
      } else {
        ok = false;
      }
    }
    // Tests which keys are present, not whether they were read well, so a misspelt trigger name is
    // not also reported as a missing condition. With no condition at all, nothing would hold the
    // transition back.
    if (!j.contains("trigger") && !j.contains("bool") && !j.contains("exitTime")) {
      ctx_.Error("a transition needs a \"trigger\", a \"bool\" or an \"exitTime\"");
      ok = false;
    }
    if (ok) c_.transitions.push_back(std::move(t));
  }

  // References to the caller's objects, so a reader must not outlive the call that made it.
  LoadContext& ctx_;
  AnimatorController& c_;
  const AnimatorController::ClipSource& clips_;
  std::vector<std::string>& clipErrors_;
};

}  // namespace

// Answers null on any error, after appending to the caller's list without clearing it. The
// controller's own errors come first and the details of failed clips after them. Clip details
// exist only alongside a "did not load" error, so none are lost when the context is free of
// errors.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, const std::string& file,
                                                                 const ClipSource& clips,
                                                                 std::vector<std::string>& errors) {
  auto c = std::make_shared<AnimatorController>();
  c->name = file;
  LoadContext ctx(file);
  std::vector<std::string> clipErrors;
  ControllerReader(ctx, *c, clips, clipErrors).Read(doc);
  if (ctx.HasErrors()) {
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    errors.insert(errors.end(), clipErrors.begin(), clipErrors.end());
    return nullptr;
  }
  return c;
}

}  // namespace engine
