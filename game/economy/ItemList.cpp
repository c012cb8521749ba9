/*
 * Reads the shop's skins from JSON, checks them and looks them up by id. Load opens the file,
 * passes the parsed document to Read and logs the errors that come back. Read insists that a
 * skin's id equals its position, which lets Get use the id as an index. Problems in the data end
 * up in the log, and the caller gets whatever list was built up to that point.
 */
#include "game/economy/ItemList.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "game/data/PrefInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace game {

const std::vector<Item>& ItemList::Get(int32_t type) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<Item> kNone;
  return type == 0 ? skinList : kNone;
}

// Null for an id outside the list or a family other than 0. The pointer refers into skinList, so
// it must not be kept across a change to that list.
const Item* ItemList::Get(int32_t id, int32_t type) const {
  const std::vector<Item>& list = Get(type);
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(id)];
}

// A stored id that is not in the list falls back to 0. That also happens with an empty list, so
// Get on the result can still be null.
int32_t ItemList::CurrentSkin(int32_t type) const {
  const int32_t stored = PrefInfo::GetCurrentSkin(type);
  return Get(stored, type) ? stored : 0;
}

namespace {
// Accepts a non-empty relative path with forward slashes. Two dots in a row are refused anywhere,
// even inside a file name.
bool SafeAsset(const std::string& p) {
  return !p.empty() && p[0] != '/' && p.find("..") == std::string::npos && p.find('\\') == std::string::npos;
}
}  // namespace

// Stops at the first problem and returns false; skins accepted before it stay in out. The errors
// name the file and the JSON pointer, such as "/skinList/3/price".
bool ItemList::Read(const nlohmann::json& doc, const std::string& file, ItemList& out, std::vector<std::string>& errors) {
  out.skinList.clear();
  // Returns false so that a check can report and fail in one expression.
  auto error = [&](const std::string& pointer, const std::string& what) {
    errors.push_back(file + ": " + pointer + ": " + what);
    return false;
  };
  if (!doc.is_object() || !doc.contains("skinList") || !doc["skinList"].is_array())
    return error("/skinList", "expected a list of skins");
  const nlohmann::json& list = doc["skinList"];
  if (list.empty()) return error("/skinList", "expected at least skin 0, which every player owns");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/skinList/" + std::to_string(i);
    const nlohmann::json& j = list[i];
    if (!j.is_object()) return error(at, "expected an object");
    Item item;
    auto num = [&](const char* key, int32_t& v, bool required) {
      // A missing optional key passes and leaves the default from Item in place.
      if (!j.contains(key)) return !required || error(at + "/" + key, "missing");
      return engine::JsonGet(j[key], v) || error(at + "/" + key, "expected a whole number");
    };
    auto flag = [&](const char* key, bool& v) {
      return !j.contains(key) || engine::JsonGet(j[key], v) || error(at + "/" + key, "expected true or false");
    };
    auto path = [&](const char* key, engine::AssetPath& v) {
      if (!j.contains(key) || !j[key].is_string() || !SafeAsset(j[key].get<std::string>()))
        return error(at + "/" + key, "expected a sprite path inside the assets");
      v.path = j[key].get<std::string>();
      return true;
    };
    // #RRGGBB, as the skin art gives its colours.
    auto colour = [&](const char* key, engine::Color& v) {
      if (!j.contains(key)) return true;
      // A value that is not a string becomes empty text and fails the length check below.
      const std::string s = j[key].is_string() ? j[key].get<std::string>() : "";
      const bool hex = s.size() == 7 && s[0] == '#' &&
                       std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
      if (!hex) return error(at + "/" + key, "expected a colour as #RRGGBB");
      // The digits are checked already, so strtoul cannot stop early. "#515F99" gives red 0x51, or
      // 81 / 255.
      const unsigned rgb = static_cast<unsigned>(std::strtoul(s.c_str() + 1, nullptr, 16));
      v = {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
           static_cast<float>(rgb & 0xFF) / 255.0f, 1};
      return true;
    };
    // The chain ends at the first field that fails, so a skin reports one error at a time.
    if (!num("id", item.id, true) || !num("type", item.type, false) || !flag("isFree", item.isFree) ||
        !flag("isAds", item.isAds) || !num("price", item.price, false) || !num("totalAds", item.totalAds, false) ||
        !path("icon", item.icon) || !path("disableIcon", item.disableIcon) || !colour("armColor", item.armColor))
      return false;
    if (item.id != static_cast<int32_t>(i)) return error(at + "/id", "expected " + std::to_string(i) + ", its position");
    if (item.type != 0) return error(at + "/type", "expected 0, the only family the shop sells");
    if (item.price < 0) return error(at + "/price", "expected 0 or more coins");
    // The ad count matters just for skins unlocked by ads; others may carry any number.
    if (item.isAds && item.totalAds < 1) return error(at + "/totalAds", "expected at least one ad");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      return error(at + "/name", "expected the vocabulary key of the skin's name");
    item.name = j["name"].get<std::string>();
    out.skinList.push_back(std::move(item));
  }
  return true;
}

ItemList ItemList::Load(const std::string& assetsDir, const std::string& rel) {
  ItemList list;
  const std::string file = assetsDir + "/" + rel;
  nlohmann::json doc;
  std::string error;
  if (!std::filesystem::exists(file)) {
    engine::Log::Error("skin list " + rel + " cannot be read: the shop has no skins");
    return list;
  }
  if (!engine::ReadJsonFile(file, rel, doc, error)) {
    engine::Log::Error("skin list " + error + ": the shop has no skins");
    return list;
  }
  std::vector<std::string> errors;
  // The result is not needed: errors are logged below, and the skins read before a bad entry still
  // have ids that match their positions.
  Read(doc, rel, list, errors);
  for (const std::string& e : errors) engine::Log::Error(e);
  return list;
}

}  // namespace game
