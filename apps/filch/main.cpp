// The game, the test driver and the benchmark subject: one executable.
#include "engine/app/Application.h"
#include "game/app/GameApp.h"

int main(int argc, char** argv) { return engine::Application::Main(argc, argv, game::MakeGameDefinition()); }
