// One skin of the thief as the shop sells it, and the list of them the shop reads from its data
// file.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <string>

namespace game {

struct Item {
  int32_t id = 0;    // skin number from 0, also the button's position
  int32_t type = 0;  // skin family; the shop sells family 0
  bool isFree = false;
  bool isAds = false;    // unlocked by rewarded ads instead of coins
  int32_t price = 0;     // coins
  int32_t totalAds = 1;  // rewarded ads needed when isAds
  engine::AssetPath icon;         // owned
  engine::AssetPath disableIcon;  // locked
  std::string name;               // vocabulary key of the caption
  // Tints the light sleeve strip of a hand level's stretched arm to the skin's jumper.
  engine::Color armColor = kClassicArm;

  static constexpr engine::Color kClassicArm{0x51 / 255.0f, 0x5F / 255.0f, 0x99 / 255.0f, 1};

  static void ReflectRecord(engine::RecordBuilder<Item>& b) {
    b.Field("id", &Item::id)
        .Field("type", &Item::type)
        .Field("isFree", &Item::isFree)
        .Field("isAds", &Item::isAds)
        .Field("price", &Item::price)
        .Field("totalAds", &Item::totalAds)
        .Field("icon", &Item::icon)
        .Field("disableIcon", &Item::disableIcon)
        .Field("name", &Item::name)
        .Field("armColor", &Item::armColor);
  }

  // The thief skeleton's skin that shows skin `id`: skeleton skins are numbered from 1.
  static std::string SkinName(int32_t id);
};

}  // namespace game
