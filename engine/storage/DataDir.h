// Where player data lives: the --data-dir flag, else $XDG_DATA_HOME/filch, else ~/.local/share/filch.
#pragma once

#include <memory>
#include <string>

namespace engine {

// `flag` is the --data-dir value (empty when not given).
std::string ResolveDataDir(const std::string& flag);
// The preference store inside a data directory.
std::string PrefsPath(const std::string& dataDir);

// The data folder held by this process alone: an advisory lock on the folder itself (so it works
// in a read-only folder too) that the kernel drops when the process ends, however it ends. The
// game keeps counts in memory and writes them back, so two games on one folder would undo each
// other's progress even with every write in a transaction.
class DataDirLock {
 public:
  // Nullptr when another process holds the folder or it cannot be opened; `why` says which.
  static std::unique_ptr<DataDirLock> Take(const std::string& dataDir, std::string& why);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
