// Animation clips and controllers: the first byte picks which, the rest is the file. A
// controller's states name the shipped clips.
#include "fuzz/FuzzSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

// An odd first byte means a controller, an even one a clip. Both kinds go through the same scratch
// file, which each input overwrites.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  if (size == 0) return 0;
  const bool controller = data[0] & 1;
  const std::string path = fuzz::WriteScratch("anim/fuzz.json", data + 1, size - 1);
  std::vector<std::string> errors;
  if (!controller) {
    // Samples a time before the start, the start itself, an early moment and one far past any
    // usual length.
    if (auto clip = engine::AnimationClip::ReadFile(path, "anim/fuzz.json", errors))
      for (double t : {-1.0, 0.0, 0.5, 1e6}) (void)clip->LocalTime(t);
    return 0;
  }
  nlohmann::json doc;
  std::string error;
  if (!engine::SceneLoader::ReadJsonFile(path, "anim/fuzz.controller.json", doc, error)) return 0;
  // Resolves clip paths against the shipped assets instead of the scratch folder, so a state can
  // get a real clip while the controller itself is arbitrary.
  auto clips = [](const std::string& clipPath, std::vector<std::string>& clipErrors) {
    return std::shared_ptr<const engine::AnimationClip>(
        engine::AnimationClip::ReadFile(fuzz::ShippedAssets() + "/" + clipPath, clipPath, clipErrors));
  };
  (void)engine::AnimatorController::FromJson(doc, "anim/fuzz.controller.json", clips, errors);
  return 0;
}
