// How a label's text looks: font asset, pixel size, colour, alignment, line spacing and direction.
#pragma once

#include <SDL2/SDL_pixels.h>

#include <string>

namespace engine {

enum class TextAlign { Left, Centre, Right };

// Auto takes each paragraph's direction from its first strong character (left to right when
// it has none); the forced directions are for labels whose text may start with a number.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextStyle {
  std::string font = "NotoSans-Regular";  // a font asset name from config/fonts.json
  int size = 32;                          // pixels per em; <size=N> tags change it inside the text
  SDL_Color colour{255, 255, 255, 255};
  TextAlign align = TextAlign::Centre;
  float lineSpacing = 1.0f;  // distance between line tops, in multiples of each line's height
  TextDirection direction = TextDirection::Auto;
  // A rim of this many pixels round the glyphs, in outlineColour under them, so a label reads
  // over any picture; the block grows by it on every side.
  int outline = 0;
  SDL_Color outlineColour{43, 29, 46, 255};
};

}  // namespace engine
