// A sound loaded from the assets: its path, its name, how long it lasts, and the back end's
// decoded data. Clips are shared: the cache in Audio.h hands out one per path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
  std::string path;  // asset path, "sounds/click.wav"
  std::string name;  // file name without folder and extension, "click"
  int frequency = 0;    // samples per second per channel
  int channels = 0;
  int64_t samples = 0;  // per channel
  std::shared_ptr<void> data;  // owned by the back end that loaded it

  double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
};

// "sounds/win_1.wav" -> "win_1".
std::string ClipNameOf(const std::string& path);

}  // namespace engine
