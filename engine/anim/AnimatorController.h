// An animator's state machine, read from a controller asset: states that each play a clip,
// trigger and bool parameters, and transitions between states.
//
// File form (assets/anim/*.controller.json):
//   {"about": "what the states and triggers are for",
//    "triggers": ["open", "close"],
//    "bools": {"lit": false},
//    "defaultState": "Hidden",
//    "states": [{"name": "Hidden", "clip": "anim/panel_hidden.json"},
//               {"name": "Open", "clip": "anim/panel_open.json", "speed": 1}],
//    "transitions": [{"from": ["Hidden", "Close"], "to": "Open", "trigger": "open"},
//                    {"from": "Open", "to": "Opened", "exitTime": 1},
//                    {"from": "*", "to": "Lit", "bool": "lit", "value": true}]}
//
// A transition holds when all of its conditions do: its trigger is set, its bool has the value
// (true unless given), and the state has played `exitTime` times its clip's length (1 = the end).
// "from" names a state, a list of states, or "*" for any state but the target itself. Transitions
// are tried in file order and at most one is taken per frame; taking one consumes its trigger.
// A state without a clip holds the pose it was entered with.
#pragma once

#include "engine/anim/AnimationClip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null
  float speed = 1;
};

struct AnimatorTransition {
  bool fromAny = false;
  std::vector<int> from;
  int to = 0;
  int trigger = -1;
  int boolParam = -1;
  bool boolValue = true;
  float exitTime = -1;  // negative: no exit-time condition
};

class AnimatorController {
 public:
  std::string name;  // the asset path
  std::vector<AnimatorState> states;
  std::vector<std::string> triggers;
  std::vector<std::string> bools;
  std::vector<bool> boolDefaults;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view state) const;
  int FindTrigger(std::string_view trigger) const;
  int FindBool(std::string_view param) const;

  // Loads a clip named by a state; answers null with the clip's own errors added.
  using ClipSource =
      std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::vector<std::string>& errors)>;
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& file,
                                                      const ClipSource& clips, std::vector<std::string>& errors);
  // One state named after the clip, entered on enable; for an object that only plays one clip.
  static std::shared_ptr<AnimatorController> ForClip(std::shared_ptr<const AnimationClip> clip);
};

}  // namespace engine
