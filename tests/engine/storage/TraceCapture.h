// Records the trace of a test body so it can check pref_set lines and logged errors.
#pragma once

#include "engine/core/Trace.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace storagetest {

// Points the engine's Trace at a file in its own temporary folder while the object lives. Each
// query reads that file anew, so it sees what was written since the last one.
class TraceCapture {
 public:
  TraceCapture() { engine::Trace::Open(dir_.File("trace.jsonl")); }
  // The body runs before dir_ is destroyed, so the trace is closed while its folder still exists.
  ~TraceCapture() { engine::Trace::Close(); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<nlohmann::json> All() const { return testsupport::ReadJsonLines(dir_.File("trace.jsonl")); }
  std::vector<nlohmann::json> Lines(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& line : testsupport::ReadJsonLines(dir_.File("trace.jsonl"))) {
      if (line["ev"] == ev) out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& line : Lines("log")) {
      if (line["level"] == "error") out.push_back(line["msg"]);
    }
    return out;
  }

 private:
  testsupport::TempDir dir_;
};

}  // namespace storagetest
