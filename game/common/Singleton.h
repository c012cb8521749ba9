// The one way a manager or panel of the game is one of a kind: a weak handle that the class sets
// on its own start-up (Awake, OnEnable or PostInit), so a destroyed instance reads as absent and a
// reloaded scene's instance can take the place. Callers read it through Get(), which applies the
// null-object rule: absent, one warning for the type, and a null the caller does nothing with.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <string>

namespace game {

// What a class does when a second instance starts while the first still lives.
enum class SecondInstance {
  KeepFirst,        // the newcomer stays inert
  DestroyNewcomer,  // the newcomer's scene object goes
  LastWins,         // the newcomer takes the place
};

template <class T>
class Singleton {
 public:
  // Takes the place for `self` under the class's policy; answers whether `self` is the instance now.
  static bool Claim(T* self, SecondInstance policy) {
    T* live = Live();
    if (live == self) return true;
    if (live && policy != SecondInstance::LastWins) {
      if (policy == SecondInstance::DestroyNewcomer) engine::Engine::Current().Destroy(self->gameObject());
      return false;
    }
    slot_ = self;
    return true;
  }
  // Frees the place if `self` holds it (its object goes), so nothing stale is left behind.
  static void Release(const T* self) {
    if (slot_.Get() == self) slot_.Reset();
  }
  // Sets the place outright: for classes whose policy is their own (made on demand).
  static void Set(T* self) { slot_ = self; }

  // The live instance or null, without a word: for "is there one yet?" at start-up.
  static T* Live() {
    T* t = slot_.Get();
    return t && !t->IsMarkedForDestruction() ? t : nullptr;
  }
  // The live instance to call; absent: one warning for the type, and null.
  static T* Get() {
    T* t = Live();
    if (!t)
      engine::Log::WarnOnce(std::string("absent:") + T::kTypeName,
                            std::string(T::kTypeName) + " is absent: calls to it do nothing");
    return t;
  }

 private:
  static inline engine::Handle<T> slot_;
};

}  // namespace game
