// A label laid out for drawing: its text broken into lines, and each line into runs of one
// font, size, script and direction, in visual order with pixel positions. SDL2_ttf shapes a
// run but does no bidi, font fallback or CJK line breaking, so all of that happens here.
#pragma once

#include "engine/text/TextAnalysis.h"
#include "engine/text/TextStyle.h"

#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary;

struct TextRun {
  std::string text;  // UTF-8 in logical order; the shaper lays it out in the run's direction
  std::string font;  // font asset name
  int size = 0;
  ScriptTag script = kScriptCommon;
  bool rightToLeft = false;
  int x = 0;  // left edge within the block
  int width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;  // left to right
  int y = 0;                  // top within the block; the baseline is at y + ascent
  int width = 0;
  int ascent = 0;
  int descent = 0;  // below the baseline, positive
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0;
  int height = 0;
};

// Lines break at "\n" and, when maxWidth > 0, to fit maxWidth. A label whose own font is
// unavailable lays out as nothing (the library has logged why).
TextLayout LayoutText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8, int maxWidth);

// SDL2_ttf keeps the shaping script and direction on the font: set them before each run.
void SetRunShaping(TTF_Font* font, ScriptTag script, bool rightToLeft);

}  // namespace engine
