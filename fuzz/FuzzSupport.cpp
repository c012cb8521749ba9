#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace fuzz {

const std::string& ShippedAssets() {
  static const std::string dir = FILCH_FUZZ_ASSETS;
  return dir;
}

const std::string& Scratch() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string* dir = [] {
    // In memory where the machine has it: the store target syncs on every write.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path p = base / ("filch-fuzz-" + std::to_string(getpid()));
    fs::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*dir, ec);
    });
    return new std::string(p.string());
  }();
  return *dir;
}

std::string WriteScratch(const std::string& relativePath, const uint8_t* data, size_t size) {
  fs::path p = fs::path(Scratch()) / relativePath;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p.string();
}

void ClearScratch() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Scratch(), ec)) fs::remove_all(entry.path(), ec);
}

void QuietLogs() {
  // Errors are the expected answer to most inputs; stderr stays for the fuzzer's own report.
  static const bool done = [] {
    if (std::getenv("FILCH_FUZZ_LOG")) return false;  // to read what one reproducer does
    engine::Log::SetStderrLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
