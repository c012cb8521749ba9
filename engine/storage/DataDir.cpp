#include "engine/storage/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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
  return ".";
}

}  // namespace

std::string ResolveDataDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "filch").string();
  return (std::filesystem::path(HomeDir()) / ".local" / "share" / "filch").string();
}

std::string PrefsPath(const std::string& dataDir) { return (std::filesystem::path(dataDir) / "prefs.sqlite").string(); }

}  // namespace engine
