/*
 * Picks the folder that holds player data, names the preference file inside it, and takes the lock
 * that keeps the folder to one process. The lock lasts exactly as long as the object that Take
 * returns.
 */
#include "engine/storage/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Services and some test harnesses run without HOME; the password database still knows it.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  // With no home folder at all, the data path becomes relative to the working directory.
  return ".";
}

}  // namespace

std::string ResolveDataDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  // With "/data" this gives "/data/filch"; with "data" the first character is not '/', so the home
  // folder is used instead.
  if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "filch").string();
  return (std::filesystem::path(HomeDir()) / ".local" / "share" / "filch").string();
}

std::string PrefsPath(const std::string& dataDir) { return (std::filesystem::path(dataDir) / "prefs.sqlite").string(); }

std::unique_ptr<DataDirLock> DataDirLock::Take(const std::string& dataDir, std::string& why) {
  // Close-on-exec matters because a flock lock belongs to the open file description: a launched
  // program inheriting it would keep the folder locked after the game ends.
  const int fd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open the data folder " + dataDir + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = errno == EWOULDBLOCK ? "another game is already using the data folder " + dataDir +
                                     " (close it first, or pass another --data-dir)"
                               : "cannot lock the data folder " + dataDir + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() { close(fd_); }

}  // namespace engine
