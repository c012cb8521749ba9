// Checks every level file of an assets folder; prints each problem and exits 1 if there is one.
#include "engine/core/Log.h"
#include "game/level/LevelValidator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: levelcheck ASSETS_DIR\n");
    return 2;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  int checked = 0;
  auto problems = game::ValidateAllLevels(argv[1], &checked);
  for (const auto& p : problems) std::printf("%s: %s\n", p.file.c_str(), p.message.c_str());
  std::printf("%d level file(s) checked, %zu problem(s)\n", checked, problems.size());
  return problems.empty() ? 0 : 1;
}
