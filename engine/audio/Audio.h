// The audio module of a run: which back end plays, and the clips loaded so far.
//
// Application calls Init at start (the device back end for a window run, the null back end when
// headless or when no device opens) and Shutdown at exit. Tests call InitNull to get a fresh
// recorder. Without either, the first use installs a null back end.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <memory>

namespace engine::Audio {

// Replaces any earlier back end; the clips loaded so far are forgotten.
AudioBackend& Init(bool headless);
NullAudioBackend& InitNull();
void Shutdown();
AudioBackend& Backend();
// Counts Init/InitNull/Shutdown, so players notice that their voices went with an old back end.
uint64_t Generation();

// The clip at an asset path, loaded once per back end. A missing or unreadable file is logged
// once with its path and answers nullptr, as does an empty path (no clip, nothing logged).
std::shared_ptr<const AudioClip> LoadClip(const AssetPath& path);

}  // namespace engine::Audio
