// Small components and helpers shared by the engine core tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coretest {

// Every lifecycle moment appends "<name>.<moment>" to one shared journal.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public engine::Component {
  FILCH_COMPONENT(Probe, engine::Component)
 public:
  std::string label = "p";
  int count = 0;
  float speed = 1;
  engine::Handle<engine::GameObject> other;
  engine::Handle<Probe> peer;
  std::vector<engine::Handle<engine::GameObject>> list;
  engine::SceneEvent onFire;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void SetLabel(std::string s) { label = std::move(s); }
  void Fire() { onFire.Invoke(); }

 private:
  void Note(const char* moment) { Journal().push_back(label + "." + moment); }
};

// Counts frames and physics steps without journaling.
class Quiet : public engine::Component {
  FILCH_COMPONENT(Quiet, engine::Component)
 public:
  int value = 0;
  engine::Handle<engine::GameObject> target;
  void Tick() { ++value; }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine.assetsDir = dir.path();
  }

  // Builds a scene file's objects into a fresh live scene as if it had been loaded.
  engine::SceneLoadResult LoadScene(const std::string& json, const std::string& file = "scenes/Test.json") {
    testsupport::WriteFile(dir.File(file), json);
    engine.SetBuildScenes({file});
    std::string error;
    engine::SceneLoadResult r;
    if (!engine.LoadScene(0, &error)) r.errors.push_back(error);
    else r.roots = engine.activeScene()->roots();
    return r;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
  }

  testsupport::TempDir dir;
  engine::Engine engine;
};

}  // namespace coretest

namespace coretest {
// Holds an asset path, to show that data cannot point outside the assets folder.
class AssetHolder : public engine::Component {
  FILCH_COMPONENT(AssetHolder, engine::Component)
 public:
  engine::AssetPath path;
};
}  // namespace coretest
