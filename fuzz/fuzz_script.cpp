// Script lines as --script reads them.
#include "fuzz/FuzzSupport.h"

#include "engine/input/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  engine::ScriptPlayer player;
  std::string error;
  // The explicit size keeps zero bytes in the text; the end time is asked only of a script that
  // parsed.
  if (player.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script", error))
    (void)player.EndTime();
  return 0;
}
