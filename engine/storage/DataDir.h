// Where player data lives: the --data-dir flag, else $XDG_DATA_HOME/filch, else ~/.local/share/filch.
#pragma once

#include <string>

namespace engine {

// `flag` is the --data-dir value (empty when not given).
std::string ResolveDataDir(const std::string& flag);
// The preference store inside a data directory.
std::string PrefsPath(const std::string& dataDir);

}  // namespace engine
