// A UI text label: the string, its font asset, size and colour.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

#include <string>

namespace engine {

class Text : public Component {
  FILCH_COMPONENT(Text, Component)
 public:
  std::string text;
  std::string font = "NotoSans-Bold";
  float fontSize = 48;
  Color color = Color::White();
  bool raycastTarget = false;

  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
