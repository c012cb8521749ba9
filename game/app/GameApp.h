// What the game tells the application: its scenes by index and its command-line options.
#pragma once

#include "engine/app/Application.h"

namespace game {

engine::GameDefinition MakeGameDefinition();

}  // namespace game
