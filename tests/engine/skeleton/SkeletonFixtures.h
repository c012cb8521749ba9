// A small rig shared by the skeleton tests: an arm turned a quarter up with a doubled hand on
// its end, two skins, and animations that are easy to reason about.
#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace skeletontest {

// Lengths are in pixels, 100 to a world unit. Several details carry tests, so change them with
// care: body and hand share one image in the default skin and so one batch, the hand gives no
// pivot and is centred, "red" lacks a hand, "jump" omits its duration, and the events of "wave"
// are out of time order.
inline const char* kRigJson = R"({
  "skeleton": {"pixelsPerUnit": 100, "defaultMix": 0.2},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100, "y": 0, "rotation": 90, "length": 50},
    {"name": "hand", "parent": "arm", "x": 50, "y": 0, "scaleX": 2, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "hand", "color": "#FFFFFF80"}
  ],
  "skins": {
    "red": {"body": {"body": {"image": "art/red_body.png", "width": 100, "height": 50}}},
    "default": {
      "body": {"body": {"image": "art/body.png", "width": 100, "height": 50, "pivot": [0, 0]}},
      "hand": {"hand": {"image": "art/body.png", "width": 20, "height": 20}}
    }
  },
  "animations": {
    "wave": {"duration": 1,
             "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
             "events": [{"time": 0.5, "name": "mid"}, {"time": 0, "name": "start", "int": 7}]},
    "jump": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 100}]}}},
    "step": {"duration": 1,
             "bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 45}]},
                       "hand": {"scale": [{"time": 0, "x": 1, "y": 3}]}}}
  }
})";

// Parses the text anew on each call, so callers do not share data; the path serves as a label in
// messages and no such file is read. A parse error records a failure without stopping the test, so
// callers check the pointer before using it.
inline std::shared_ptr<const engine::SkeletonData> Rig() {
  std::vector<std::string> errors;
  auto data = engine::ParseSkeletonData(nlohmann::json::parse(kRigJson), "skeletons/rig.json", errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  return data;
}

}  // namespace skeletontest
