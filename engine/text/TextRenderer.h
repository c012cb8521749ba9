// Draws a label's text into an RGBA surface with alpha, or only measures it: what UI labels
// and world-space labels turn into textures.
#pragma once

#include "engine/text/TextStyle.h"

#include <SDL2/SDL_surface.h>

#include <memory>
#include <string_view>

namespace engine {

class FontLibrary;

struct TextSize {
  int width = 0;
  int height = 0;
};

struct RenderedText {
  // RGBA32 (straight alpha, every pixel in the style's colour, or blended toward the outline's
  // where it shows); null when there is nothing to draw: empty text, or a font that is not
  // available. An outline pads the surface by its width on every side; `size` stays the text's.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, &SDL_FreeSurface};
  TextSize size;
};

// The block is as wide as its widest line; its lines are aligned inside it, and the caller
// places the block in the label's rectangle with the same alignment.
class TextRenderer {
 public:
  explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

  // maxWidth <= 0: lines break only at "\n".
  TextSize MeasureText(const TextStyle& style, std::string_view utf8, int maxWidth) const;
  RenderedText RenderText(const TextStyle& style, std::string_view utf8, int maxWidth) const;

 private:
  FontLibrary& fonts_;
};

}  // namespace engine
