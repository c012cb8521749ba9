// A level file as the level checker reads it: the shipped prefabs and settings beside it.
#include "fuzz/FuzzSupport.h"

#include "game/level/LevelValidator.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  static const bool linked = [] {
    // The level sits in a folder of its own whose prefabs and config are the shipped ones.
    std::error_code ec;
    for (const char* dir : {"prefabs", "config", "anim", "skeletons"})
      std::filesystem::create_directory_symlink(fuzz::ShippedAssets() + "/" + dir,
                                                fuzz::Scratch() + "/" + dir, ec);
    return true;
  }();
  (void)linked;
  fuzz::WriteScratch("levels/Mode0/Level 1.json", data, size);
  game::ValidateLevelFile(fuzz::Scratch(), "levels/Mode0/Level 1.json");
  return 0;
}
