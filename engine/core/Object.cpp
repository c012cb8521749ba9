/*
 * Keeps the slot table that turns an id back into an object. The constructor takes a freed slot or
 * appends one; the destructor empties the slot and raises its generation, so Resolve rejects ids
 * given out before.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  id_ = ObjectId{index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& slot = t.slots[id_.index];
  slot.object = nullptr;
  // Once slot 5 is freed at generation 1, its next owner gets {5, 2}, and a lookup of {5, 1} finds
  // nothing.
  ++slot.generation;
  t.freeList.push_back(id_.index);
  --t.live;
}

Object* Object::Resolve(ObjectId id) {
  if (!id) return nullptr;
  Table& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t Object::LiveCount() { return table().live; }

}  // namespace engine
