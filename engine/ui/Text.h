// A UI text label: the string (with <size=N> tags, N in canvas units), its font asset, size and
// colour, and where the text block sits in the label's rectangle. Lines wrap at the rectangle's
// width unless wrap is off.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <string>

namespace engine {

enum class TextAnchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component {
  FILCH_COMPONENT(Text, Component)
 public:
  std::string text;
  std::string font = "NotoSans-Bold";
  float fontSize = 48;  // canvas units per em
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::Centre;
  bool wrap = true;
  float lineSpacing = 1;
  bool raycastTarget = false;
  // A rim round the glyphs (canvas units; 0: none), for labels over busy pictures.
  float outlineWidth = 0;
  Color outlineColor{43 / 255.0f, 29 / 255.0f, 46 / 255.0f, 1};

  void SetText(std::string value) { text = std::move(value); }
  void SetColor(Color c) { color = c; }
};

}  // namespace engine

FILCH_ENUM_NAMES(engine::TextAnchor, "TopLeft", "Top", "TopRight", "Left", "Centre", "Right", "BottomLeft", "Bottom",
                 "BottomRight")
