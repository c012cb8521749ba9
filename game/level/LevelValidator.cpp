/*
 * Gathers the faults of level files as a list of LevelProblem entries. ValidateAllLevels walks the
 * folders under levels, turns file names into level numbers, hands each well-named file to
 * ValidateLevelFile, and then checks the numbers as a set. ValidateLevelFile reads the JSON and
 * builds it into a staging scene; if that succeeds with a single root, CheckStructure and
 * CheckMovers look through the built objects. The later checks rely on the earlier ones, so a file
 * that cannot be read or built gets no structural findings.
 */
#include "game/level/LevelValidator.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/level/LevelMap.h"
#include "game/level/Hints.h"
#include "game/level/WinLoseController.h"
#include "game/thief/MoveObject.h"
#include "game/thief/Props.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace game {

namespace fs = std::filesystem;

namespace {

// Returns early where later checks would have nothing to stand on: without a map there is no kind
// to test, and without two children the tutorial is absent. Findings about the playfield itself do
// not stop the run, so one pass can report several of them.
void CheckStructure(const std::string& file, engine::GameObject* root, std::vector<LevelProblem>& out) {
  auto problem = [&](const std::string& m) { out.push_back({file, m}); };
  LevelMap* map = root->GetComponent<LevelMap>();
  if (!map) return problem("the root object has no level map component");
  // Other kinds of level map are accepted here with no demands on their children. Passing this
  // test is also what makes the static_cast further down valid.
  if (!dynamic_cast<BrainQuizLevelMap*>(map)) return;
  engine::Transform& t = root->transform();
  if (t.childCount() < 2) return problem("a level root needs two children: the playfield and the tutorial");
  engine::GameObject* field = t.GetChild(0);
  engine::Transform& ft = field->transform();
  // The count is tested first, so GetChild(1) is not reached on a playfield with fewer than two
  // children. Position matters as well as name: "Static" followed by "Dynamic" is reported.
  if (ft.childCount() < 2 || ft.GetChild(0)->name != "Dynamic" || ft.GetChild(1)->name != "Static")
    problem("the playfield \"" + field->name + "\" needs the children \"Dynamic\" then \"Static\"");
  if (field->GetComponentsInChildren<WinLoseController>(true).empty())
    problem("the playfield has no WinLoseController");
  auto* bq = static_cast<BrainQuizLevelMap*>(map);
  if (bq->hintType == HintType::ScenePath && field->GetComponentsInChildren<Hints>(true).empty())
    problem("a ScenePath hint needs a Hints object in the playfield");
  for (HintSetUp* h : field->GetComponentsInChildren<HintSetUp>(true))
    if (h->point.size() < 2) problem("hint path \"" + h->gameObject()->name + "\" has fewer than two corners");
}

// Movers that could never take a step: at run time they only idle, turning round once a step.
void CheckMovers(const std::string& file, engine::GameObject* root, std::vector<LevelProblem>& out) {
  // Leads the message with the object's path in the level, since one file may hold many movers and
  // the file name alone would not tell them apart.
  auto problem = [&](engine::Component* c, const std::string& m) { out.push_back({file, c->gameObject()->Path() + ": " + m}); };
  for (MoveObject* m : root->GetComponentsInChildren<MoveObject>(true)) {
    if (!m->targetObj || !m->startPoint || !m->endPoint) {
      problem(m, "a MoveObject needs targetObj, startPoint and endPoint");
      continue;
    }
    // A swing needs a direction from the target to each point. Distance is measured in x and y
    // alone, so a point at (2, 3, 5) counts as lying on a target at (2, 3, 0). This comes before
    // Degenerate, and the continue keeps a mover to one message.
    if (m->rotate) {
      engine::Vec3 t = m->targetObj.Get()->transform().position();
      bool onTarget = false;
      for (engine::GameObject* p : {m->startPoint.Get(), m->endPoint.Get()})
        onTarget = onTarget || (p->transform().position() - t).xy().Length() < 1e-5f;
      if (onTarget) {
        problem(m, "a swinging MoveObject has a point on its target, which gives no direction to swing to");
        continue;
      }
    }
    if (!m->Degenerate()) continue;
    problem(m, m->rotate ? "a swinging MoveObject points the same way at both ends"
                         : "a MoveObject's startPoint and endPoint are one place");
  }
  // Here the distance includes z, so two tiles at the same x and y but different depths pass.
  for (moveWater* w : root->GetComponentsInChildren<moveWater>(true)) {
    engine::GameObject *a = w->obj1.Get(), *b = w->obj2.Get();
    if (!a || !b) {
      problem(w, "a moveWater needs obj1 and obj2");
    } else if ((a->transform().position() - b->transform().position()).Length() < 1e-5f) {
      problem(w, "a moveWater's two tiles are in one place");
    }
  }
}

}  // namespace

std::vector<LevelProblem> ValidateLevelFile(const std::string& assetsDir, const std::string& relativePath) {
  std::vector<LevelProblem> out;
  nlohmann::json doc;
  std::string error;
  if (!engine::SceneLoader::ReadJsonFile(assetsDir + "/" + relativePath, relativePath, doc, error)) {
    out.push_back({relativePath, error});
    return out;
  }
  // Built into a scene that never goes live: nothing in the level runs while it is checked.
  engine::Scene staging("check", -1);
  // Nothing is returned as a live level: the roots in the result belong to this function from here
  // on.
  engine::SceneLoadResult r = engine::SceneLoader::Build(doc, relativePath, staging, assetsDir);
  for (const auto& e : r.errors) out.push_back({relativePath, e});
  if (!r.ok()) return out;
  if (r.roots.size() != 1) {
    out.push_back({relativePath, "a level holds exactly one top-level object, found " + std::to_string(r.roots.size())});
  } else {
    CheckStructure(relativePath, r.roots.front(), out);
    CheckMovers(relativePath, r.roots.front(), out);
  }
  // The roots go once both checks are done. The problems hold only strings, so none of them refers
  // to a deleted object.
  for (engine::GameObject* g : r.roots) delete g;
  return out;
}

// Without a levels folder the result is empty and *filesChecked is not written, so the caller's
// initial value stands. Otherwise it receives the number of files passed to ValidateLevelFile,
// leaving out those rejected for their names.
std::vector<LevelProblem> ValidateAllLevels(const std::string& assetsDir, int* filesChecked) {
  std::vector<LevelProblem> out;
  int checked = 0;
  fs::path levels = fs::path(assetsDir) / "levels";
  std::error_code ec;
  if (!fs::is_directory(levels, ec)) return out;
  // The first digit may not be zero, so "Level 7.json" matches while "Level 07.json" and "Level
  // 0.json" are reported as misnamed. This keeps one number from having two spellings.
  static const std::regex name(R"(Level ([1-9][0-9]*)\.json)");
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(levels, ec))
    if (entry.is_directory()) folders.push_back(entry.path());
  // Directory iteration has no promised order; sorting folders and files keeps the report the same
  // from run to run.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::set<int> numbers;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      std::string fname = entry.path().filename().string();
      std::smatch m;
      std::string rel = "levels/" + folder.filename().string() + "/" + fname;
      if (!entry.is_regular_file()) continue;
      if (!std::regex_match(fname, m, name)) {
        if (entry.path().extension() == ".json") out.push_back({rel, "not named \"Level N.json\""});
        continue;
      }
      // A number too long for an int would throw from std::stoi; it names no level anyway.
      const std::string digits = m[1].str();
      int number = 0;
      auto [end, ec2] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // The pattern ensures digits, so what can fail is the range: with a 32-bit int, 2147483647
      // is accepted and 2147483648 is reported.
      if (ec2 != std::errc() || end != digits.data() + digits.size()) {
        out.push_back({rel, "level number " + digits + " is too large"});
        continue;
      }
      // Recorded before the file is validated, so a broken Level 3 is reported for its contents
      // and not also as a gap in the numbering.
      numbers.insert(number);
      files.push_back(rel);
    }
    // This is text order, so "Level 10.json" is checked before "Level 2.json". The numbering check
    // uses the set instead, which runs in numeric order.
    std::sort(files.begin(), files.end());
    for (const auto& rel : files) {
      auto problems = ValidateLevelFile(assetsDir, rel);
      out.insert(out.end(), problems.begin(), problems.end());
      ++checked;
    }
    // An alternative folder holds only the levels it replaces (the loader falls back to the
    // mode's own folder for the rest), but each must replace a level that ships.
    static const std::regex alternative(R"((Mode[0-3])Remote[0-9]*)");
    std::smatch alt;
    const std::string folderName = folder.filename().string();
    // For a folder named Mode1Remote2 the first capture is Mode1, and each number found must exist
    // as a file in levels/Mode1. The continue then skips the gap check, because such a folder may
    // hold, say, only levels 4 and 9.
    if (std::regex_match(folderName, alt, alternative)) {
      for (int n : numbers)
        if (!fs::is_regular_file(levels / alt[1].str() / ("Level " + std::to_string(n) + ".json"), ec))
          out.push_back({"levels/" + folderName + "/Level " + std::to_string(n) + ".json",
                         "replaces no level: levels/" + alt[1].str() + "/Level " + std::to_string(n) + ".json does not exist"});
      continue;
    }
    // Counts up from 1 beside the sorted numbers. With 1, 2, 4 the loop meets 4 while expecting 3,
    // reports 3 as missing and stops, so a folder gets one gap message at most. An empty folder
    // gives none.
    int expected = 1;
    for (int n : numbers) {
      if (n != expected) {
        out.push_back({"levels/" + folder.filename().string(),
                       "numbering has a gap: Level " + std::to_string(expected) + " is missing before Level " + std::to_string(n)});
        break;
      }
      ++expected;
    }
  }
  if (filesChecked) *filesChecked = checked;
  return out;
}

}  // namespace game
