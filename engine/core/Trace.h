// The automation trace: one JSON object per line, stamped with real time, game time and frame.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct TraceStamp {
  double rt = 0;  // simulated real seconds since the trace origin
  double t = 0;   // game seconds (scaled) since the origin
  int64_t frame = 0;
};

namespace Trace {
// Opens (truncates) the trace file. Returns false when it cannot be written.
bool Open(const std::string& path);
// Closes the file; answers 0, or the errno of the first write that did not land since Open.
int Close();
bool Enabled();
// Emits {"rt":..,"t":..,"frame":..,"ev":kind, ...fields}. Fields must be a JSON object (or null).
void Emit(std::string_view kind, const nlohmann::json& fields = nlohmann::json::object());
// Every stamp is measured from this origin (the first frame, or the frame a --level is set up).
void SetOrigin(double realTime, double gameTime, int64_t frame);
TraceStamp Now();
// The engine installs its clock here; without one every stamp is zero.
void SetClock(TraceStamp (*rawNow)());
}  // namespace Trace

}  // namespace engine
