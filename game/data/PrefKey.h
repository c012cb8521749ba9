// A stored key with its kind and the value readers use when it is absent, and the few typed calls
// that read and write it, so no caller repeats a key text or a default.
#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// T is the stored kind: int32_t, float or std::string. Name is std::string_view for the keys
// declared as constants and std::string for keys built from a pattern ("Star4_Mode0").
template <class T, class Name = std::string_view>
struct PrefKey {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                "the store holds int32_t, float or std::string");
  // Strings default to a literal, so string keys can still be constants.
  using Default = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

  Name name;
  Default def;
};

// A key built at run time from a pattern.
template <class T>
using BuiltPrefKey = PrefKey<T, std::string>;

namespace Pref {

// The stored value, or the key's default when it is absent or holds another kind. A NaN or
// infinite float reads as the default too and the default is written over it: no reader can use
// it, and left alone it would be met on every read (and dump as null).
template <class T, class N>
T Get(const PrefKey<T, N>& key) {
  engine::PrefStore& store = engine::Prefs();
  if constexpr (std::is_same_v<T, int32_t>) {
    return store.GetInt(key.name, key.def);
  } else if constexpr (std::is_same_v<T, float>) {
    float value = store.GetFloat(key.name, key.def);
    if (std::isfinite(value)) return value;
    engine::Log::Warning("the stored " + std::string(key.name) + " is not a finite number; it is reset to its default");
    store.SetFloat(key.name, key.def);
    return key.def;
  } else {
    return store.GetString(key.name, key.def);
  }
}

// The stored value of the key's kind, or nullopt: for keys whose default is worked out when read.
template <class T, class N>
std::optional<T> Find(const PrefKey<T, N>& key) {
  std::optional<engine::PrefValue> stored = engine::Prefs().Get(key.name);
  if (!stored) return std::nullopt;
  T* value = std::get_if<T>(&*stored);
  if (!value) return std::nullopt;
  if constexpr (std::is_same_v<T, float>) {
    if (!std::isfinite(*value)) return std::nullopt;
  }
  return std::move(*value);
}

template <class T, class N>
void Set(const PrefKey<T, N>& key, std::type_identity_t<typename PrefKey<T, N>::Default> value) {
  engine::PrefStore& store = engine::Prefs();
  if constexpr (std::is_same_v<T, int32_t>) {
    store.SetInt(key.name, value);
  } else if constexpr (std::is_same_v<T, float>) {
    store.SetFloat(key.name, value);
  } else {
    store.SetString(key.name, value);
  }
}

template <class T, class N>
bool Has(const PrefKey<T, N>& key) {
  return engine::Prefs().HasKey(key.name);
}

template <class T, class N>
void Delete(const PrefKey<T, N>& key) {
  engine::Prefs().DeleteKey(key.name);
}

// Date-time keys hold local text "YYYY-MM-DDTHH:MM:SS". Text that is not ours counts as absent,
// so the key's default text applies; nullopt when that is no date-time either (an empty default:
// the reader works the moment out, such as now).
template <class N>
std::optional<engine::DateTime> GetDateTime(const PrefKey<std::string, N>& key) {
  if (auto stored = Find(key)) {
    if (auto moment = engine::DateTime::ParseLocalText(*stored)) return moment;
  }
  return engine::DateTime::ParseLocalText(key.def);
}

template <class N>
void SetDateTime(const PrefKey<std::string, N>& key, engine::DateTime moment) {
  engine::Prefs().SetString(key.name, moment.ToLocalText());
}

}  // namespace Pref

}  // namespace game
