// The shipped level a gameplay benchmark should stand in: the one with the most content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace benchlevels {

// The number of the largest "Level N.json" of a mode's folder (by file size), 0 when none; its
// name goes to `name`.
inline int HeaviestLevel(const std::string& mode, std::string* name) {
  int best = 0;
  std::uintmax_t bestSize = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::string(FILCH_ASSETS_DIR) + "/levels/" + mode)) {
    std::string stem = f.path().stem().string();
    if (stem.rfind("Level ", 0) != 0) continue;
    if (f.file_size() > bestSize) bestSize = f.file_size(), best = std::stoi(stem.substr(6)), *name = stem;
  }
  return best;
}

}  // namespace benchlevels
