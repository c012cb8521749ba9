// Skeleton data: the bones, slots, skins and animations of one character or prop, read once per
// file from assets/skeletons/<name>.json and shared by every skeleton that shows it.
//
// Coordinates are art pixels with y up; `pixelsPerUnit` turns them into world units. Keyed
// values are offsets from the setup pose: rotations and translations add, scales multiply.
//
// {"skeleton": {"pixelsPerUnit": 100, "defaultMix": 0.15},
//  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 80, "rotation": 0,
//             "scaleX": 1, "scaleY": 1, "length": 60}],          parents come before children
//  "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "#FFFFFF"}],  draw order
//  "skins": {"default": {"body": {"body": {"image": "art/thief_body.png", "x": 0, "y": 0,
//            "rotation": 0, "width": 160, "height": 170, "scaleX": 1, "scaleY": 1,
//            "pivot": [0.5, 0.5]}}}, "2": {...}},                pivot: 0..1 from the bottom left
//  "animations": {"idle": {"duration": 1.2,                     (else the last key's time)
//     "bones": {"body": {"rotate": [{"time": 0, "value": 0, "curve": "smooth"}],
//                        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "linear"}],
//                        "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}]}},
//     "events": [{"time": 0.5, "name": "step", "int": 0, "float": 0, "string": ""}]}}}
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How a key blends into the next one.
enum class CurveKind { Linear, Stepped, Smooth };

// Eases t (0..1 between two keys) by the key's curve.
float ApplyCurve(CurveKind curve, float t);

struct BoneKey {
  float time = 0;
  float a = 0;  // rotation degrees, or x
  float b = 0;  // y (translate and scale)
  CurveKind curve = CurveKind::Linear;
};

enum class TimelineKind { Rotate, Translate, Scale };

struct BoneTimeline {
  int bone = -1;
  TimelineKind kind = TimelineKind::Rotate;
  std::vector<BoneKey> keys;  // sorted by time, at least one
};

// The value of a timeline at `time`: before the first key the first value, after the last the last.
Vec2 SampleKeys(const std::vector<BoneKey>& keys, float time);

struct EventKey {
  float time = 0;
  std::string name;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> timelines;
  std::vector<EventKey> events;  // sorted by time
};

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct AttachmentData {
  std::string name;
  std::string image;  // asset path of the PNG ("art/thief_head.png")
  float x = 0, y = 0, rotation = 0, width = 0, height = 0, scaleX = 1, scaleY = 1;
  Vec2 pivot = {0.5f, 0.5f};
};

struct SlotData {
  std::string name;
  int bone = -1;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color = Color::White();
};

struct SkinData {
  std::string name;
  std::map<std::pair<int, std::string>, AttachmentData> attachments;  // (slot, attachment name)
  const AttachmentData* Find(int slot, const std::string& attachment) const;
};

struct SkeletonData {
  std::string file;  // the asset path it was read from, for messages
  float pixelsPerUnit = 100;
  float defaultMix = 0.15f;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkinData> skins;  // "default" first when present
  std::vector<AnimationData> animations;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const SkinData* FindSkin(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;
};

// Reads a parsed document. Errors carry the file, the JSON pointer and the reason; with any error
// the result is null.
std::shared_ptr<const SkeletonData> ParseSkeletonData(const nlohmann::json& document, const std::string& file,
                                                      std::vector<std::string>& errors);

// Skeleton files, read once per path. A broken file is remembered too, so it is reported once.
namespace SkeletonDataCache {
// `assetPath` is relative to `assetsDir`. Null with the errors logged (first time only).
std::shared_ptr<const SkeletonData> Load(const std::string& assetsDir, const std::string& assetPath);
void Clear();
}  // namespace SkeletonDataCache

}  // namespace engine
