// Checks level files before they ship: each one loads (types, fields, references, events,
// layers), has the structure a level map needs, and the numbering of each folder has no gaps.
#pragma once

#include <string>
#include <vector>

namespace game {

struct LevelProblem {
  std::string file;  // relative to the assets folder
  std::string message;
};

// Checks one level file (a path relative to the assets folder).
std::vector<LevelProblem> ValidateLevelFile(const std::string& assetsDir, const std::string& relativePath);
// Checks every levels/<folder>/Level N.json under the assets folder.
std::vector<LevelProblem> ValidateAllLevels(const std::string& assetsDir, int* filesChecked = nullptr);

}  // namespace game
