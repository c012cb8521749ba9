// Keyframed clips: curves of one number each (a coordinate of the local position or scale, the
// rotation, or a canvas group's alpha) on the animator's object or a child by relative path, plus
// events that call a named method on the components of the animator's object.
//
// File form (assets/anim/*.json):
//   {"length": 0.25, "loop": false,
//    "curves": [{"path": "", "property": "scale", "interpolation": "smooth",
//                "keys": [[0, 0.7], [0.15, 1.05], [0.25, 1]]},
//               {"path": "Icon", "property": "position", "keys": [[0, [0, -20]], [0.25, [0, 0]]]},
//               {"property": "alpha", "keys": [[0, 0], [0.25, 1]]}],
//    "events": [{"time": 0.25, "call": "Deactive"}, {"time": 0.1, "call": "Panel.Ping", "arg": 2}]}
//
// Properties: position.x, position.y, scale.x, scale.y, rotation (degrees), alpha; "position" and
// "scale" take [x, y] values and "scale" a single number for both. Interpolation: linear (default),
// smooth (cubic through the keys, flat at the ends and at turning points, never past a key between
// two keys) or step. Length defaults to the last key or event time. An event calls the method on
// every component that has it, optionally only on components of the named type; "arg" (bool, int,
// float or string) is passed to a method that takes one argument of that kind.
#pragma once

#include "engine/core/Value.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class CurveProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha };
enum class Interpolation { Linear, Smooth, Step };

struct Keyframe {
  float time = 0;
  float value = 0;
  float slope = 0;  // value per second at the key, for smooth curves
};

struct AnimationCurve {
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe> keys;  // times never go backwards; equal times make a jump

  // Holds the first and last values outside the keys.
  float Evaluate(float time) const;
  // Fills the slopes of smooth curves; called once the keys are in.
  void PrepareSlopes();
};

struct ClipCurve {
  std::string path;  // relative to the animator's object; empty for the object itself
  CurveProperty property = CurveProperty::Alpha;
  AnimationCurve curve;
};

struct ClipEvent {
  float time = 0;
  std::string typeName;  // empty: any component with the method
  std::string method;
  Value arg;  // monostate when the event has no argument
};

class AnimationClip {
 public:
  std::string name;  // the asset path it was read from
  float length = 0;
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // by time; equal times keep file order

  // The time inside the clip for a time since the clip started: wrapped when looping, else held
  // at the ends.
  double LocalTime(double t) const;

  // Reads a parsed document; on errors (each with the file, the JSON pointer and the reason) the
  // answer is null.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, const std::string& file,
                                                 std::vector<std::string>& errors);
  // Reads a file; `displayName` (its asset path) names it in errors.
  static std::shared_ptr<AnimationClip> ReadFile(const std::string& path, const std::string& displayName,
                                                 std::vector<std::string>& errors);
};

}  // namespace engine
