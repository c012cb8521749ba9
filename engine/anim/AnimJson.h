// Small readers shared by the clip and controller files: they report through a LoadContext, so
// every error names the file, the JSON pointer and what is wrong.
#pragma once

#include "engine/core/Registry.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::animjson {

// Reports every key outside `allowed` (a misspelt key would otherwise be ignored quietly).
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx);
bool ReadNumber(const nlohmann::json& j, float& out, LoadContext& ctx);
bool ReadString(const nlohmann::json& j, std::string& out, LoadContext& ctx);
bool ReadBool(const nlohmann::json& j, bool& out, LoadContext& ctx);
// Asset paths stay inside the assets folder.
bool IsSafeAssetPath(const std::string& path);

}  // namespace engine::animjson
