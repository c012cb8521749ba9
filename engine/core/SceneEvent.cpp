/*
 * Reads, clones and fires lists of event handlers described in scene JSON. Reading checks each
 * handler and looks up its method or field, but leaves object references to callbacks queued with
 * DeferRef. Those callbacks write ids through raw pointers into the handler storage, so the
 * storage must not move before they have run. Firing resolves the ids again, runs the handlers in
 * list order and then the listeners added from code. Cloning remaps the ids held in targets and
 * arguments.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SceneEvent::Invoke() const {
  // Handlers may change this event's owner; walk a copy.
  std::vector<SceneEventHandler> copy = handlers;
  for (const auto& h : copy) {
    // Resolved right before each handler runs, not once up front, so a target that an earlier
    // handler in the list removed is skipped with a warning.
    Object* target = Object::Resolve(h.target);
    if (!target) {
      Log::Warning("scene event handler skipped: its target is gone");
      continue;
    }
    // The casts below are unchecked. They rely on the kind matching the target, which ReadHandler
    // sets up by choosing both from the same type name.
    switch (h.kind) {
      case SceneEventHandler::Kind::SetActive:
        static_cast<GameObject*>(target)->SetActive(std::get<bool>(h.args.at(0)));
        break;
      case SceneEventHandler::Kind::Call:
        h.method->invoke(static_cast<Component*>(target), h.args);
        break;
      case SceneEventHandler::Kind::Set:
        h.field->assign(static_cast<Component*>(target), h.args.at(0));
        break;
    }
  }
  // Copied after the handlers ran, so a listener they add is still called this time. One added or
  // removed by another listener changes only later calls.
  auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) fn();
}

int SceneEvent::AddListener(std::function<void()> listener) {
  // Ids count upward and are not reused after a removal, so a stale id cannot remove someone
  // else's listener.
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

// Converts JSON into the alternative of Value that matches the kind. For Object and Component the
// result may be filled in later, so the caller must keep the output at the same address until
// deferred references are resolved.
bool ReadValue(const nlohmann::json& j, ArgKind kind, TypeGetter componentType, Value& out, LoadContext& ctx) {
  switch (kind) {
    case ArgKind::Bool: {
      bool v = false;
      if (!FieldTraits<bool>::Read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::Int: {
      // Strings are refused before the int reader sees them, so the outcome does not depend on
      // what that reader accepts.
      if (j.is_string()) {
        ctx.Error("expected int, found string");
        return false;
      }
      int32_t v = 0;
      if (!FieldTraits<int32_t>::Read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::Float: {
      float v = 0;
      if (!FieldTraits<float>::Read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::String: {
      std::string v;
      if (!FieldTraits<std::string>::Read(j, v, ctx)) return false;
      out = std::move(v);
      return true;
    }
    case ArgKind::Vec2: {
      Vec2 v;
      if (!FieldTraits<Vec2>::Read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::Vec3: {
      Vec3 v;
      if (!FieldTraits<Vec3>::Read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::Color: {
      Color v;
      if (!FieldTraits<Color>::Read(j, v, ctx)) return false;
      out = v;
      return true;
    }
    case ArgKind::Asset: {
      AssetPath v;
      if (!FieldTraits<AssetPath>::Read(j, v, ctx)) return false;
      out = std::move(v);
      return true;
    }
    case ArgKind::Object:
    case ArgKind::Component: {
      // Set first, so a JSON null succeeds as an empty reference and a pending one already holds
      // the right alternative.
      out = RefValue{};
      if (j.is_null()) return true;
      if (!j.is_string()) {
        ctx.Error("expected a reference (path string or null), found " + JsonKind(j));
        return false;
      }
      Value* slot = &out;
      // A null type puts no component type on the lookup; this is the case for Object and for a
      // Component without a getter.
      const TypeInfo* type = kind == ArgKind::Component && componentType ? &componentType() : nullptr;
      ctx.DeferRef(j.get<std::string>(), type, [slot](Object* o) { *slot = RefValue{o ? o->Id() : ObjectId{}}; });
      return true;
    }
  }
  return false;
}

// Only references carry ids that differ between original and clone; other values are copied as
// they are.
Value RemapValue(const Value& v, const CloneContext& cc) {
  if (auto* r = std::get_if<RefValue>(&v)) return RefValue{cc.Remap(r->id)};
  return v;
}

namespace {
// Splits at the first dot: "Door.Open" gives "Door" and "Open", "A.b.c" gives "A" and "b.c".
// "Door", ".Open" and "Door." fail.
bool SplitDotted(const std::string& s, std::string& type, std::string& member) {
  size_t dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= s.size()) return false;
  type = s.substr(0, dot);
  member = s.substr(dot + 1);
  return true;
}

// May leave the handler partly filled when it returns false. The target is deferred last, so a
// rejected handler never queues it.
bool ReadHandler(const nlohmann::json& j, SceneEventHandler& h, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected a handler object, found " + JsonKind(j));
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "call" && k != "args" && k != "set" && k != "value") {
      LoadContext::Scope s(ctx, k);
      ctx.Error("unknown handler key \"" + k + "\" (use target, call, args, set, value)");
      return false;
    }
  }
  if (!j.contains("target") || !j["target"].is_string()) {
    ctx.Error("a handler needs a \"target\" path");
    return false;
  }
  bool isCall = j.contains("call");
  bool isSet = j.contains("set");
  // Equal flags mean that both keys are present or both are missing.
  if (isCall == isSet) {
    ctx.Error("a handler has exactly one of \"call\" and \"set\"");
    return false;
  }
  std::string typeName, member;
  // A value that is not a string becomes empty here and then fails in SplitDotted. The reference
  // keeps the resulting temporary alive until the function ends.
  const std::string& dotted = (isCall ? j["call"] : j["set"]).is_string()
                                ? (isCall ? j["call"] : j["set"]).get_ref<const std::string&>()
                                : std::string();
  if (!SplitDotted(dotted, typeName, member)) {
    LoadContext::Scope s(ctx, isCall ? "call" : "set");
    ctx.Error("expected \"Type.member\", found " + (dotted.empty() ? JsonKind(isCall ? j["call"] : j["set"]) : "\"" + dotted + "\""));
    return false;
  }
  const std::string targetPath = j["target"].get<std::string>();
  const TypeInfo* type = nullptr;

  if (isCall && typeName == "GameObject") {
    if (member != "SetActive") {
      LoadContext::Scope s(ctx, "call");
      ctx.Error("unknown scene object action \"" + member + "\" (known: SetActive)");
      return false;
    }
    h.kind = SceneEventHandler::Kind::SetActive;
    const nlohmann::json& args = j.contains("args") ? j["args"] : nlohmann::json::array();
    LoadContext::Scope s(ctx, "args");
    if (!args.is_array() || args.size() != 1) {
      ctx.Error("GameObject.SetActive takes one bool");
      return false;
    }
    h.args.resize(1);
    LoadContext::Scope s0(ctx, size_t{0});
    if (!ReadValue(args[0], ArgKind::Bool, nullptr, h.args[0], ctx)) return false;
  } else {
    type = Registry::Find(typeName);
    if (!type) {
      LoadContext::Scope s(ctx, isCall ? "call" : "set");
      ctx.Error("unknown component type \"" + typeName + "\"");
      return false;
    }
    if (isCall) {
      h.kind = SceneEventHandler::Kind::Call;
      h.method = type->FindMethod(member);
      if (!h.method) {
        LoadContext::Scope s(ctx, "call");
        ctx.Error("unknown method \"" + member + "\" of " + typeName);
        return false;
      }
      // Leaving out "args" counts as an empty list, which suits methods without parameters.
      const nlohmann::json& args = j.contains("args") ? j["args"] : nlohmann::json::array();
      LoadContext::Scope s(ctx, "args");
      if (!args.is_array() || args.size() != h.method->args.size()) {
        ctx.Error(typeName + "." + member + " takes " + std::to_string(h.method->args.size()) + " argument(s)");
        return false;
      }
      // Sized once before the loop: growing the vector per argument would move earlier values away
      // from the pointers their deferred references hold.
      h.args.resize(args.size());
      for (size_t i = 0; i < args.size(); ++i) {
        LoadContext::Scope si(ctx, i);
        if (!ReadValue(args[i], h.method->args[i], h.method->argTypes[i], h.args[i], ctx)) return false;
      }
    } else {
      h.kind = SceneEventHandler::Kind::Set;
      h.field = type->FindField(member);
      if (!h.field) {
        LoadContext::Scope s(ctx, "set");
        ctx.Error("unknown field \"" + member + "\" of " + typeName);
        return false;
      }
      if (!h.field->assignable) {
        LoadContext::Scope s(ctx, "set");
        ctx.Error("field \"" + member + "\" of " + typeName + " cannot be set by an event");
        return false;
      }
      if (!j.contains("value")) {
        ctx.Error("a \"set\" handler needs a \"value\"");
        return false;
      }
      h.args.resize(1);
      LoadContext::Scope s(ctx, "value");
      if (!ReadValue(j["value"], h.field->valueKind, h.field->refType, h.args[0], ctx)) return false;
    }
  }
  LoadContext::Scope s(ctx, "target");
  SceneEventHandler* slot = &h;
  // The type is still null for GameObject.SetActive; otherwise it is the component type named
  // before the dot.
  ctx.DeferRef(targetPath, type, [slot](Object* o) { slot->target = o ? o->Id() : ObjectId{}; });
  return true;
}
}  // namespace

bool FieldTraits<SceneEvent>::Read(const nlohmann::json& j, SceneEvent& out, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected a scene event (a list of handlers), found " + JsonKind(j));
    return false;
  }
  out.handlers.clear();
  // All handlers are created before the first is read, since each one's address is captured during
  // reading. Clearing first drops what an earlier read left behind.
  out.handlers.resize(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    // ReadHandler stands left of the && so that it runs even after a failure; with entries bad,
    // good, bad, both bad ones get reported.
    ok = ReadHandler(j[i], out.handlers[i], ctx) && ok;
  }
  return ok;
}

// Listeners added from code are not copied; the destination keeps its own.
void FieldTraits<SceneEvent>::Copy(const SceneEvent& src, SceneEvent& dst, const CloneContext& cc) {
  dst.handlers = src.handlers;
  for (auto& h : dst.handlers) {
    h.target = cc.Remap(h.target);
    for (auto& a : h.args) a = RemapValue(a, cc);
  }
}

}  // namespace engine
