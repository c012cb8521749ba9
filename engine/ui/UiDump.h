// What the interface shows, for scripts and their traces: every active label and button, what
// each button's click calls, and the open panels the game reports. Reads only; changes nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The game names its open panels, bottom to top; the engine knows no panels of its own.
void SetOpenPanelsSource(std::function<std::vector<std::string>()> source);

// What a click of the button calls, as "Type.Method" (the target's own type), in handler order:
// data handlers only, since code listeners have no name.
std::vector<std::string> ButtonCalls(const Button& button);

// {"panels": [...], "timeScale": x, "labels": [{"path", "text"}], "buttons": [{"path", "calls",
// "interactable"}]}, in scene and hierarchy order. Label texts are as drawn, markup removed.
nlohmann::json DumpUi();

// The window-pixel centre of the one active, interactable button whose click calls
// "Type.Method" (a target of that type or a type derived from it), or an error naming the
// candidates: the buttons that call it when there are several or none of them can be pressed,
// else every active button and its calls.
std::optional<Vec2> ButtonTapPoint(const std::string& call, std::string& error);

}  // namespace engine
