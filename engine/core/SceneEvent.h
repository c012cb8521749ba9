// Scene events: ordered lists of handlers bound in data ("onWin" calls WinLoseController.OnWin on
// an object of the level). Each handler calls a named method, sets a field, or acts on a scene
// object itself. Code may add listeners too; those are not part of the data and are not cloned.
//
// Data form: [{"target": "Path/To/Object", "call": "Type.Method", "args": [...]},
//             {"target": "Path", "set": "Type.field", "value": 3},
//             {"target": "Path", "call": "GameObject.SetActive", "args": [false]}]
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <functional>
#include <vector>

namespace engine {

struct SceneEventHandler {
  enum class Kind { Call, Set, SetActive };
  Kind kind = Kind::Call;
  ObjectId target;  // the component (Call, Set) or the scene object (SetActive)
  const MethodInfo* method = nullptr;
  const FieldInfo* field = nullptr;
  std::vector<Value> args;
};

class SceneEvent {
 public:
  // Runs the data handlers in order, then the code listeners. A handler whose target is gone is
  // skipped with a warning.
  void Invoke() const;
  bool Empty() const { return handlers.empty() && listeners_.empty(); }

  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }

  std::vector<SceneEventHandler> handlers;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
};

template <>
struct FieldTraits<SceneEvent> {
  static constexpr ArgKind kArg = ArgKind::Int;
  static std::string KindName() { return "scene event"; }
  static bool Read(const nlohmann::json& j, SceneEvent& out, LoadContext& ctx);
  static void Copy(const SceneEvent& src, SceneEvent& dst, const CloneContext& cc);
  static bool Assign(SceneEvent&, const Value&) { return false; }
};

// Reads one typed value for a method argument or a field; false (with an error) on a wrong kind.
bool ReadValue(const nlohmann::json& j, ArgKind kind, TypeGetter componentType, Value& out, LoadContext& ctx);
// Remaps the references inside a value.
Value RemapValue(const Value& v, const CloneContext& cc);

}  // namespace engine
