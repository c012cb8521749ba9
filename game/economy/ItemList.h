// The shop's skins, read from a data file (config/skins.json): a list of Item records of family 0,
// numbered from 0 in file order.
#pragma once

#include "game/economy/Item.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {

class ItemList {
 public:
  std::vector<Item> skinList;

  // The skins of family `type`; only family 0 exists.
  const std::vector<Item>& Get(int32_t type) const;
  // The skin at position id of the family, or null.
  const Item* Get(int32_t id, int32_t type) const;
  // The stored current skin of the family, or 0 when the store names a skin the list does not hold
  // (an older or edited list must not leave the thief wearing nothing).
  int32_t CurrentSkin(int32_t type) const;

  // Reads a skin list document. Every entry is checked (id equal to its position, family 0, a price
  // of at least 0, at least one ad for an ad skin, a name, both icons); the list ends before the
  // first wrong entry, reported as "file: /pointer: what". Answers whether every entry was right.
  static bool Read(const nlohmann::json& doc, const std::string& file, ItemList& out, std::vector<std::string>& errors);
  // Reads the file at `rel` in the assets folder; what is wrong is logged as an error.
  static ItemList Load(const std::string& assetsDir, const std::string& rel);
};

}  // namespace game
