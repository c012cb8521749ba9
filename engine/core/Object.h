// Identity for everything a handle can point at (scene objects and components): an index into a
// slot table paired with a generation, so a handle to a destroyed object reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is the null id
  uint32_t generation = 0;
  constexpr explicit operator bool() const { return index != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

struct ObjectIdHash {
  std::size_t operator()(ObjectId id) const { return static_cast<std::size_t>((static_cast<uint64_t>(id.generation) << 32) ^ id.index); }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // True once Destroy has been asked for; the object itself goes at the end of the frame.
  bool IsMarkedForDestruction() const { return marked_; }

  static Object* Resolve(ObjectId id);
  static uint32_t LiveCount();

 protected:
  friend class Engine;
  friend class GameObject;
  bool marked_ = false;

 private:
  ObjectId id_;
};

// A weak reference: Get() answers nullptr once the target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  static Handle FromId(ObjectId id) {
    Handle h;
    h.id_ = id;
    return h;
  }

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  ObjectId id_;
};

}  // namespace engine
