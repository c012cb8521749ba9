// Short vibrations of the device, honouring the player's vibration switch.
#pragma once

#include <cstdint>

namespace game {

class Vibration {
 public:
  Vibration() = delete;
  // Nothing when "Vibration" is 0 or the device has no vibrator.
  static void Vibrate(int64_t milliseconds);
};

}  // namespace game
