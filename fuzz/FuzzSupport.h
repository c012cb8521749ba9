// What every fuzz target shares: a private scratch folder, the shipped assets, quiet logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The build's assets folder (prefabs, clips, config as the game ships them).
const std::string& ShippedAssets();
// A scratch folder of this process, made once and emptied at exit.
const std::string& Scratch();
// Writes the bytes to Scratch()/relativePath (folders made as needed) and answers the full path.
std::string WriteScratch(const std::string& relativePath, const uint8_t* data, size_t size);
// Every file under Scratch() removed, the folder kept.
void ClearScratch();
// Log lines would cost more than the load itself; only the trace would keep them, and none is open.
// FILCH_FUZZ_LOG set in the environment keeps them, to read what one reproducer does.
void QuietLogs();

}  // namespace fuzz
