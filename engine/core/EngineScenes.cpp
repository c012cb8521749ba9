// Scene loading: build scenes read at once or over several frames, their activation in place of
// the loaded ones, and object templates parsed once and kept.
#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"

#include <filesystem>

namespace engine {

// ---- scenes --------------------------------------------------------------------------------------

void Engine::SetBuildScenes(std::vector<std::string> assetPaths) { buildScenes_ = std::move(assetPaths); }

// Reads and builds a scene without touching the loaded ones. The out pointer is set only on
// success; on failure the error text is set instead.
bool Engine::BuildScene(int index, std::unique_ptr<Scene>& out, std::string& error) {
  if (index < 0 || index >= buildSceneCount()) {
    error = "no build scene " + std::to_string(index);
    return false;
  }
  const std::string& rel = buildScenes_[static_cast<size_t>(index)];
  nlohmann::json doc;
  if (!SceneLoader::ReadJsonFile(AssetPathOf(rel), rel, doc, error)) return false;
  // Without a string "name" in the document, the file name serves: "scenes/Level1.json" gives
  // "Level1".
  std::string name = doc.is_object() && doc.contains("name") && doc["name"].is_string()
                         ? doc["name"].get<std::string>()
                         : std::filesystem::path(rel).stem().string();
  auto scene = std::make_unique<Scene>(name, index);
  SceneLoadResult r = SceneLoader::Build(doc, rel, *scene);
  if (!r.ok()) {
    error = r.errors.front();
    // The first error and at most 19 more are joined, one per line.
    for (size_t i = 1; i < r.errors.size() && i < 20; ++i) error += "\n" + r.errors[i];
    return false;
  }
  out = std::move(scene);
  return true;
}

// The new scene is fully built before activation unloads anything, so a failed load leaves the
// current scenes running.
bool Engine::LoadScene(int index, std::string* error) {
  std::unique_ptr<Scene> scene;
  std::string err;
  if (!BuildScene(index, scene, err)) {
    Log::Error(err);
    if (error) *error = err;
    return false;
  }
  ActivateLoadedScene(std::move(scene));
  return true;
}

// Only registers the load; the work happens in AdvanceSceneLoad. A bad index is therefore not
// reported here but shows later as a failed operation.
AsyncOperation* Engine::LoadSceneAsync(int index) {
  if (pendingLoad_) {
    // The superseded scene goes as an unloaded one does, so every module hears of its objects.
    if (pendingLoad_->scene) UnloadScene(pendingLoad_->scene.get());
    // Its caller may still hold the operation and read or write it: it stays, ended.
    loadOp_->failed = true;
  }
  pendingLoad_ = std::make_unique<PendingLoad>();
  pendingLoad_->index = index;
  loadOps_.push_back(std::make_unique<AsyncOperation>());
  loadOp_ = loadOps_.back().get();
  return loadOp_;
}

// Moves the pending load on by one stage per call. A return inside the switch means the stage went
// well or is still waiting, while a break leads to the shared failure handling below it.
void Engine::AdvanceSceneLoad() {
  if (!pendingLoad_) return;
  PendingLoad& p = *pendingLoad_;
  std::string error;
  // One stage per frame: the loading screen sees progress move, as on a phone.
  switch (p.stage) {
    case 0: {
      if (p.index < 0 || p.index >= buildSceneCount()) {
        error = "no build scene " + std::to_string(p.index);
        break;
      }
      const std::string& rel = buildScenes_[static_cast<size_t>(p.index)];
      if (!SceneLoader::ReadJsonFile(AssetPathOf(rel), rel, p.document, error)) break;
      p.stage = 1;
      loadOp_->progress = 0.5f;
      return;
    }
    case 1: {
      if (!BuildScene(p.index, p.scene, error)) break;
      p.document = nullptr;
      p.stage = 2;
      loadOp_->progress = 0.9f;
      return;
    }
    default: {
      // The built scene is held here, with progress at 0.9, for as many calls as it takes until
      // activation is allowed.
      if (!loadOp_->allowSceneActivation) return;
      // p refers into pendingLoad_, so the scene is moved out before the reset, and p must not be
      // used after it.
      std::unique_ptr<Scene> scene = std::move(p.scene);
      pendingLoad_.reset();
      ActivateLoadedScene(std::move(scene));
      loadOp_->progress = 1.0f;
      loadOp_->isDone = true;
      return;
    }
  }
  // A failed background load ends the run with the data error code, unlike LoadScene, which leaves
  // that choice to its caller.
  Log::Error(error);
  loadOp_->failed = true;
  pendingLoad_.reset();
  RequestQuit(1);
}

// Walks a copy of the root list, so changes to the scene's own list during destruction do not
// disturb the loop. The queue is then run to finish destruction requested along the way.
void Engine::UnloadScene(Scene* scene) {
  auto roots = scene->roots_;
  for (GameObject* g : roots) DestroyNow(g);
  ProcessDestroyQueue();
}

// The order matters: queued destruction first, then the old scenes, and only then does the new
// scene become live and its objects activate.
void Engine::ActivateLoadedScene(std::unique_ptr<Scene> scene) {
  ProcessDestroyQueue();
  for (auto& s : scenes_) UnloadScene(s.get());
  scenes_.clear();
  // active_ is a plain pointer into scenes_, so it must be set anew once the old scenes are
  // cleared.
  active_ = scene.get();
  ++sceneActivations_;
  scene->live_ = true;
  scenes_.push_back(std::move(scene));
  Trace::Emit("scene", {{"index", active_->buildIndex()}, {"name", active_->name()}});
  Log::Info("scene " + std::to_string(active_->buildIndex()) + " \"" + active_->name() + "\" is active");
  // The scene is already listed and active at this point, so code that runs during the refresh
  // finds it through activeScene().
  auto roots = active_->roots_;
  for (GameObject* g : roots) RefreshActivation(g);
}

// Repeated calls with the same path return the same object, not a copy. Failures are not kept, so
// a later call reads the file again.
GameObject* Engine::LoadTemplate(const std::string& assetPath) {
  for (auto& [path, g] : templateCache_)
    if (path == assetPath) return g;
  // Two dots are refused anywhere in the path, so even "prefabs/a..b.json" is turned down.
  if (assetPath.empty() || assetPath[0] == '/' || assetPath.find("..") != std::string::npos) {
    Log::Error("template path \"" + assetPath + "\" must be relative and stay inside the assets folder");
    return nullptr;
  }
  nlohmann::json doc;
  std::string error;
  if (!SceneLoader::ReadJsonFile(AssetPathOf(assetPath), assetPath, doc, error)) {
    Log::Error(error);
    return nullptr;
  }
  Scene staging("staging", -1);
  SceneLoadResult r = SceneLoader::Build(doc, assetPath, staging);
  if (!r.ok()) {
    for (const auto& e : r.errors) Log::Error(e);
    return nullptr;
  }
  if (r.roots.size() != 1) {
    Log::Error(assetPath + ": a template holds exactly one top-level object, found " + std::to_string(r.roots.size()));
    for (GameObject* g : r.roots) delete g;
    return nullptr;
  }
  GameObject* root = r.roots.front();
  // The staging scene ends with this function, so it must let go of the root before the templates
  // scene takes it over. SetSceneRecursive leaves root lists to its caller, hence the explicit
  // push.
  staging.roots_.clear();
  root->SetSceneRecursive(templates_.get());
  templates_->roots_.push_back(root);
  templateCache_.emplace_back(assetPath, root);
  return root;
}

}  // namespace engine
