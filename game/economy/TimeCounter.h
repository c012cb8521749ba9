// A countdown to the next New Year in days, hours, minutes and seconds, on four labels.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class TimeCounter : public engine::Component {
  FILCH_COMPONENT(TimeCounter, engine::Component)
 public:
  engine::Handle<engine::Text> dayText;
  engine::Handle<engine::Text> hourText;
  engine::Handle<engine::Text> minuteText;
  engine::Handle<engine::Text> secondText;
  engine::DateTime newYear;
  float timer = 0;

  void OnEnable() override;
  void Update() override;
  // Two digits below 10 ("07"), else the number as it is.
  static std::string Convert(int n);

 private:
  bool firstEnable_ = true;
};

}  // namespace game
