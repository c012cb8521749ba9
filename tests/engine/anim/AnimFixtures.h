// An engine with a scratch assets folder for clip and controller files, and a component that
// records the clip events it receives.
#pragma once

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Trace.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace animtest {

class AnimReceiver : public engine::Component {
  FILCH_COMPONENT(AnimReceiver, engine::Component)
 public:
  std::vector<std::string> calls;
  bool deactivateOnClose = false;

  void Deactive() {
    calls.push_back("Deactive");
    if (deactivateOnClose) gameObject()->SetActive(false);
  }
  void Ping() { calls.push_back("Ping"); }
  void Hit(int32_t n) { calls.push_back("Hit " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  // Loads build scene 0 at once, deleting this object's scene (a level restart from an event).
  void Reload() { engine::Engine::Current().LoadScene(0); }
};

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDir = dir.path();
    engine::Log::ResetWarnOnce();
  }

  void Write(const std::string& assetPath, const std::string& json) { testsupport::WriteFile(dir.File(assetPath), json); }

  // Builds a scene file's objects into the active scene, as a level or panel would arrive.
  std::vector<engine::GameObject*> Scene(const std::string& json) {
    Write("scenes/Test.json", json);
    engine.SetBuildScenes({"scenes/Test.json"});
    std::string error;
    EXPECT_TRUE(engine.LoadScene(0, &error)) << error;
    return engine.activeScene() ? engine.activeScene()->roots() : std::vector<engine::GameObject*>{};
  }

  // One object with a canvas group, a receiver and an animator of the given fields.
  engine::GameObject* Animated(const std::string& animatorFields, const std::string& children = "[]") {
    auto roots = Scene(R"({"objects": [{"name": "Panel", "components": [
        {"type": "CanvasGroup"}, {"type": "AnimReceiver"}, {"type": "Animator", )" +
                       animatorFields + R"(}], "children": )" + children + "}]}");
    return roots.empty() ? nullptr : roots.front();
  }

  void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Frame(seconds);
  }

  testsupport::TempDir dir;
  engine::Engine engine;
};

// The trace of a test body, to read what was logged.
class LogCapture {
 public:
  LogCapture() { engine::Trace::Open(dir_.File("trace.jsonl")); }
  ~LogCapture() { engine::Trace::Close(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> Lines(const std::string& level) const {
    std::vector<std::string> out;
    for (auto& line : testsupport::ReadJsonLines(dir_.File("trace.jsonl")))
      if (line["ev"] == "log" && line["level"] == level) out.push_back(line["msg"]);
    return out;
  }

 private:
  testsupport::TempDir dir_;
};

}  // namespace animtest
