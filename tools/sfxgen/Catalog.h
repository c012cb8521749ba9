// Every sound of the game, by output file name: the two music loops and the effects.
#pragma once

#include "tools/sfxgen/Dsp.h"

#include <functional>
#include <string>
#include <vector>

namespace sfx {

// Music: seamless stereo loops.
Stereo LevelTheme();
Stereo MenuTheme();

struct Clip {
  std::string file;             // name inside the sounds folder
  std::function<Mono()> effect;  // set for one-shot effects (mono WAV)
  std::function<Stereo()> loop;  // set for music (stereo Ogg Vorbis)
};

std::vector<Clip> Catalog();

}  // namespace sfx
