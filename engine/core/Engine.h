// The engine: owns the scenes, the frame loop and its clocks, and the engine modules (physics,
// drawing, animation, audio) that later layers plug in. One engine is current at a time.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A layer of the engine that takes part in the frame. Every hook is optional.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void AfterInput() {}                                 // this frame's touches are applied
  virtual void PhysicsStep(float /*stepSeconds*/) {}          // after the per-step hooks
  virtual void LateFrame(float /*dt*/, float /*realDt*/) {}   // animation and tweens
  virtual void Draw() {}
  virtual void OnObjectDestroyed(GameObject*) {}
};

struct DataError {
  std::string message;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // ---- clocks
  static constexpr float kFixedDeltaTime = 0.02f;
  double time() const { return gameTime_; }
  double realtime() const { return realTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int64_t frameCount() const { return frame_; }
  int64_t physicsStepCount() const { return physicsSteps_; }
  int targetFrameRate = 60;

  // One frame, in the engine's fixed order. The first frame has real time 0.
  void Frame(double realSeconds);

  // ---- scenes
  void SetBuildScenes(std::vector<std::string> assetPaths);
  int buildSceneCount() const { return static_cast<int>(buildScenes_.size()); }
  // Loads a build scene at once, replacing the loaded ones. Errors are returned, nothing changes.
  bool LoadScene(int index, std::string* error = nullptr);
  // Loads over the next frames; activation (replacing the loaded scenes) waits for
  // allowSceneActivation. The operation belongs to the engine and stays valid as long as it; a
  // later load supersedes it, and it then reads as failed.
  AsyncOperation* LoadSceneAsync(int index);
  Scene* activeScene() const { return active_; }
  // Counts scene activations, so a reloaded scene reads as new even at the same address.
  uint64_t sceneActivations() const { return sceneActivations_; }
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> liveScenes() const;
  // Finds an active object by its path from a root of a live scene.
  GameObject* FindByPath(const std::string& path) const;

  // ---- objects
  GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);
  void Destroy(Object* object);
  void Destroy(Object* object, float delaySeconds);
  void DontDestroyOnLoad(GameObject* object);
  // Copies a subtree field by field; references inside it point at the copies.
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  // Parses a template file once ("prefabs/Coin.json") and keeps it; nullptr with an error logged.
  GameObject* LoadTemplate(const std::string& assetPath);

  Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    return static_cast<T*>(FindObjectOfType(TypeOf<T>(), includeInactive));
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : FindObjectsOfType(TypeOf<T>(), includeInactive)) out.push_back(static_cast<T*>(c));
    return out;
  }

  // ---- services
  Input& input() { return input_; }
  std::string assetsDir = "assets";
  std::string AssetPathOf(const std::string& relative) const { return assetsDir + "/" + relative; }
  void AddModule(EngineModule* module) { modules_.push_back(module); }
  void RemoveModule(EngineModule* module);
  // Hands a module to the engine: it takes part in frames and is destroyed after every scene object
  // (whose components may still call it while they go).
  template <class T> T& AdoptModule(std::unique_ptr<T> module) {
    T& m = *module;
    AddModule(&m);
    ownedModules_.push_back(std::move(module));
    return m;
  }
  template <class T> T* FindModule() const {
    for (EngineModule* m : modules_)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  // Ends the run after this frame with the exit code (0 normal, 1 data error, 2 script error).
  void RequestQuit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  // Tells every live component that the application was paused or resumed, focused or not.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // ---- internals used by GameObject, Component and the routines
  void RefreshActivation(GameObject* object);
  void OnComponentAdded(Component* c);
  void SetComponentEnabled(Component* c, bool on);
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineId id);
  void StopRoutines(Component* owner);
  void ScheduleInvoke(Component* owner, std::string_view method, float delay, float repeat);
  void CancelInvokes(Component* owner, std::string_view method);
  bool IsInvoking(const Component* owner, std::string_view method) const;
  void RecordWait(RoutineSlot* slot, WaitKind kind, double seconds, std::function<bool()> condition);

 private:
  struct InvokeEntry;
  struct PendingLoad;

  void RunPendingStarts();
  void ResumeRoutines(bool physicsPhase);
  void RunInvokes();
  void ProcessDestroyQueue();
  void AdvanceSceneLoad();
  void ActivateLoadedScene(std::unique_ptr<Scene> scene);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void CompactActive();
  void UnloadScene(Scene* scene);
  void CollectComponents(GameObject* root, const TypeInfo& type, bool includeInactive, std::vector<Component*>& out,
                         bool firstOnly) const;
  bool BuildScene(int index, std::unique_ptr<Scene>& out, std::string& error);

  static Engine* current_;

  double gameTime_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  double physicsAccumulator_ = 0;
  int64_t frame_ = -1;
  int64_t physicsSteps_ = 0;

  std::vector<std::string> buildScenes_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded build scenes
  Scene* active_ = nullptr;
  uint64_t sceneActivations_ = 0;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  std::unique_ptr<PendingLoad> pendingLoad_;
  // Every operation handed out stays valid for the engine's life: a routine may still hold one
  // that a later load superseded. Small, and one per load.
  std::vector<std::unique_ptr<AsyncOperation>> loadOps_;
  AsyncOperation* loadOp_ = nullptr;
  std::vector<std::pair<std::string, GameObject*>> templateCache_;

  std::vector<Component*> active_components_;
  size_t activeHoles_ = 0;
  int iterating_ = 0;
  std::vector<Handle<Component>> startQueue_;

  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  uint32_t nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;
  std::vector<ObjectId> destroyQueue_;
  struct DelayedDestroy {
    ObjectId id;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<EngineModule*> modules_;
  std::vector<std::unique_ptr<EngineModule>> ownedModules_;
  Input input_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

// Destruction and lookups in the style of the game code: Destroy(obj), Find<T>().
inline void Destroy(Object* object) { Engine::Current().Destroy(object); }
inline void Destroy(Object* object, float delay) { Engine::Current().Destroy(object, delay); }

namespace Time {
inline float deltaTime() { return Engine::Current().deltaTime(); }
inline float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
inline double time() { return Engine::Current().time(); }
inline double realtimeSinceStartup() { return Engine::Current().realtime(); }
inline float timeScale() { return Engine::Current().timeScale(); }
inline void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
inline float fixedDeltaTime() { return Engine::kFixedDeltaTime; }
inline int64_t frameCount() { return Engine::Current().frameCount(); }
}  // namespace Time

}  // namespace engine
