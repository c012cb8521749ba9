// Helpers shared by the test programs: scratch folders, child processes, reading JSON lines.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testsupport {

// A fresh empty folder under the system temp dir, removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell), capturing stdout and stderr.
ProcessResult Run(const std::vector<std::string>& argv, double timeoutSeconds = 120);

std::vector<nlohmann::json> ReadJsonLines(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The assets folder of the build (copied and generated assets).
std::string AssetsDir();
std::string SourceDir();
std::string BinaryDir();

}  // namespace testsupport
