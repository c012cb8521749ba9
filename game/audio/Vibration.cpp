#include "game/audio/Vibration.h"

#include "engine/platform/Vibrator.h"
#include "game/data/PrefKey.h"
#include "game/data/PrefKeys.h"

namespace game {

void Vibration::Vibrate(int64_t milliseconds) {
  // Read at every call: the settings switch takes effect on the next tick.
  if (Pref::Get(PrefKeys::Vibration) == 0) return;
  if (engine::VibratorModule* vibrator = engine::FindVibrator()) vibrator->Vibrate(milliseconds);
}

}  // namespace game
