#include "game/economy/Item.h"

namespace game {

// Id 0 gives "1"; widening first keeps the largest id from overflowing.
std::string Item::SkinName(int32_t id) { return std::to_string(static_cast<int64_t>(id) + 1); }

}  // namespace game
