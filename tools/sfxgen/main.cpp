// sfxgen: renders every sound of the game into a folder and checks the sound manifest
// names exactly the files it made.
//
//   sfxgen --out <folder> [--manifest <sounds.json>] [--only <file>]
#include "engine/core/JsonReader.h"
#include "tools/sfxgen/AudioFile.h"
#include "tools/sfxgen/Catalog.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace {

// Loudness and length of one rendered clip, passed from the worker that made it back to `main` for
// the report and the silence check. `peak` and `rms` are linear, and become decibels only when
// printed.
struct Stats {
  double seconds = 0.0;
  float peak = 0.0f;
  double rms = 0.0;
};

// Takes a range of pointers to channels, so mono and stereo share one path. Peak and RMS pool the
// samples of all channels, while `seconds` is overwritten per channel and ends as the last one's
// length, not the sum.
template <class Channels>
Stats Measure(const Channels& channels) {
  Stats s;
  double sum = 0.0;
  size_t n = 0;
  for (const sfx::Mono* c : channels) {
    for (float v : *c) {
      s.peak = std::max(s.peak, std::abs(v));
      sum += static_cast<double>(v) * v;
    }
    n += c->size();
    s.seconds = static_cast<double>(c->size()) / sfx::kRate;
  }
  // With no samples at all the RMS stays 0 instead of dividing by zero.
  s.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
  return s;
}

// Full scale 1.0 gives 0 dB, 0.5 about -6 and 0.1 gives -20. Zero has no logarithm, so silence
// prints as -200.
double Db(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -200.0; }

// Runs on a worker thread. A clip with `loop` set becomes a stereo Ogg, otherwise `effect` is
// called and written as a mono WAV. The figures come from the samples in memory, not from the
// encoded file.
Stats Make(const sfx::Clip& clip, const std::filesystem::path& out) {
  const std::string path = (out / clip.file).string();
  if (clip.loop) {
    const sfx::Stereo s = clip.loop();
    sfx::WriteOgg(path, s, 0.5f, true);
    return Measure(std::vector<const sfx::Mono*>{&s.l, &s.r});
  }
  const sfx::Mono m = clip.effect();
  sfx::WriteWav(path, m);
  return Measure(std::vector<const sfx::Mono*>{&m});
}

// Every file the manifest names, whichever list it sits in.
std::set<std::string> ManifestFiles(const std::string& path) {
  nlohmann::json j;
  std::string error;
  if (!engine::ReadJsonFile(path, path, j, error)) throw std::runtime_error(error);
  // A set, so a file that several entries share counts once.
  std::set<std::string> files;
  // `pointer` is the entry's place in the JSON, such as /coin/0, and serves only the error
  // message.
  auto fileOf = [&](const nlohmann::json& v, const std::string& pointer) {
    std::string file;
    if (!engine::JsonGet(v, file)) throw std::runtime_error(path + ": " + pointer + ": expected a file name");
    files.insert(file);
  };
  for (const char* table : {"sfx", "clips"}) {
    const nlohmann::json* t = engine::JsonMember(j, table);
    if (!t || !t->is_object()) throw std::runtime_error(path + ": /" + table + ": expected an object of files");
    for (const auto& [name, file] : t->items()) fileOf(file, std::string("/") + table + "/" + name);
  }
  for (const char* list : {"coin", "win", "lose"}) {
    const nlohmann::json* l = engine::JsonMember(j, list);
    if (!l || !l->is_array()) throw std::runtime_error(path + ": /" + list + ": expected a list of files");
    // Unlike the two tables above, these lists may not be empty.
    if (l->empty()) throw std::runtime_error(std::string("manifest list '") + list + "' is empty");
    for (size_t i = 0; i < l->size(); ++i) fileOf((*l)[i], std::string("/") + list + "/" + std::to_string(i));
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, manifest, only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out") outDir = argv[i + 1];
    else if (flag == "--manifest") manifest = argv[i + 1];
    else if (flag == "--only") only = argv[i + 1];
    else {
      std::fprintf(stderr, "sfxgen: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: sfxgen --out <folder> [--manifest <sounds.json>] [--only <file>]\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(outDir);
    const std::vector<sfx::Clip> catalog = sfx::Catalog();
    // These point into `catalog`, which must stay unchanged and alive until every job is done.
    std::vector<const sfx::Clip*> todo;
    for (const sfx::Clip& clip : catalog) {
      if (only.empty() || clip.file == only) todo.push_back(&clip);
    }
    if (todo.empty()) throw std::runtime_error("no sound named " + only);

    // Clips are independent, so they render in parallel; each is deterministic on its own.
    std::vector<std::future<Stats>> jobs;
    for (const sfx::Clip* clip : todo) {
      // `clip` is captured by value because the loop variable changes while jobs run. If an
      // exception leaves this block, the futures' destructors wait for their jobs before `catalog`
      // is destroyed.
      jobs.push_back(std::async(std::launch::async, [clip, &outDir] { return Make(*clip, outDir); }));
    }
    bool silent = false;
    for (size_t k = 0; k < todo.size(); ++k) {
      const Stats s = jobs[k].get();
      std::printf("%-18s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", todo[k]->file.c_str(), s.seconds, Db(s.peak),
                  Db(s.rms));
      // A peak of 0.1 is -20 dBFS. The flag delays the failure so that the remaining clips are
      // still reported.
      if (s.peak < 0.1f) {
        std::fprintf(stderr, "sfxgen: %s is nearly silent\n", todo[k]->file.c_str());
        silent = true;
      }
    }
    if (silent) return 1;

    if (!manifest.empty()) {
      const std::set<std::string> listed = ManifestFiles(manifest);
      std::set<std::string> made;
      for (const sfx::Clip& clip : catalog) made.insert(clip.file);
      int problems = 0;
      for (const std::string& f : listed) {
        if (!made.count(f)) {
          std::fprintf(stderr, "sfxgen: %s names %s, which no recipe makes\n", manifest.c_str(), f.c_str());
          ++problems;
        }
      }
      // The reverse direction: a file that is made but not listed fails too. Both loops finish
      // before the exit, so one run shows every mismatch.
      for (const std::string& f : made) {
        if (!listed.count(f)) {
          std::fprintf(stderr, "sfxgen: %s is made but %s does not name it\n", f.c_str(), manifest.c_str());
          ++problems;
        }
      }
      if (problems) return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sfxgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
