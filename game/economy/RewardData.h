// A prize as the daily gifts and the wheel hand it out: how many of what, and its picture.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <cstdint>

namespace game {

enum class Currency : int32_t { Gold = 0, Gem = 1, Hint = 2, Skin = 3 };

struct RewardData {
  int32_t amount = 0;  // for a Skin prize, the skin's id
  Currency currency = Currency::Gold;
  engine::AssetPath icon;
  int32_t change = 0;  // kept with the prize for its data; the calendar never reads it

  static void ReflectRecord(engine::RecordBuilder<RewardData>& b) {
    b.Field("amount", &RewardData::amount)
        .Field("currency", &RewardData::currency)
        .Field("icon", &RewardData::icon)
        .Field("change", &RewardData::change);
  }
};

}  // namespace game

FILCH_ENUM_NAMES(game::Currency, "Gold", "Gem", "Hint", "Skin")
