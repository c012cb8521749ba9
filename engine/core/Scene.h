// A scene: a named set of root objects. Build scenes are loaded by index; two special scenes hold
// the objects kept across loads and the parsed object templates (never live, never updated).
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Objects of a live scene take part in frames; templates and scenes still loading do not.
  bool isLive() const { return live_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Finds an object by its path of names from this scene's roots.
  GameObject* Find(const std::string& path) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SceneLoader;
  friend struct CloneOps;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<GameObject*> roots_;
};

// Progress of an asynchronous scene load. Loading stops at 0.9 until activation is allowed.
struct AsyncOperation {
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
};

}  // namespace engine
