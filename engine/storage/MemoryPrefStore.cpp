// The in-memory preference store: the same semantics as the SQLite one, gone with the process.
#include "engine/storage/PrefStore.h"
#include "engine/storage/TransactionalPrefStore.h"

#include <map>

namespace engine {

namespace {

// Writes go straight into `map_`, even inside a transaction, so reads see pending changes without
// extra work. Undo relies on a full copy taken when the outermost scope opens.
class MemoryPrefStore final : public detail::TransactionalPrefStore {
 public:
  // Must happen here and not in the base destructor, where the virtual call could no longer reach
  // this class's rollback.
  ~MemoryPrefStore() override { AbandonOpenTransaction(); }

  int32_t GetInt(std::string_view key, int32_t def) override { return Read<int32_t>(key, def); }
  float GetFloat(std::string_view key, float def) override { return Read<float>(key, def); }
  std::string GetString(std::string_view key, std::string_view def) override {
    auto it = map_.find(key);
    if (it == map_.end()) return std::string(def);
    // `get_if` gives null when another kind is stored, so the default is returned.
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string(def);
  }
  bool HasKey(std::string_view key) override { return map_.find(key) != map_.end(); }
  std::optional<PrefValue> Get(std::string_view key) override {
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }

  void SetInt(std::string_view key, int32_t value) override { Write(key, PrefValue(value)); }
  void SetFloat(std::string_view key, float value) override { Write(key, PrefValue(value)); }
  void SetString(std::string_view key, std::string_view value) override { Write(key, PrefValue(std::string(value))); }
  void DeleteKey(std::string_view key) override {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    map_.erase(it);
    if (WantsTrace()) Deleted(key);
  }
  void DeleteAll() override {
    // Runs before the clear, since the traced names are the map's own keys.
    if (WantsTrace())
      for (const auto& [k, v] : map_) Deleted(k);
    map_.clear();
  }

  std::vector<PrefEntry> All() override {
    std::vector<PrefEntry> out;
    out.reserve(map_.size());
    for (const auto& [k, v] : map_) out.push_back(PrefEntry{k, v});
    return out;
  }

 protected:
  bool BeginOutermost() override {
    // Copies every entry, so the cost of opening a transaction grows with the store. Nested scopes
    // don't reach this.
    snapshot_ = map_;
    return true;
  }
  bool CommitOutermost() override {
    snapshot_.clear();
    return true;
  }
  void RollbackOutermost() override {
    map_ = std::move(snapshot_);
    // A moved-from map has no promised content, so it is emptied explicitly.
    snapshot_.clear();
  }

 private:
  using Map = std::map<std::string, PrefValue, std::less<>>;

  template <class T>
  T Read(std::string_view key, T def) const {
    auto it = map_.find(key);
    if (it == map_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }

  // Overwriting may change the kind: after SetFloat then SetInt on one key, GetFloat answers its
  // default.
  void Write(std::string_view key, PrefValue value) {
    auto it = map_.find(key);
    if (it == map_.end()) {
      // The value is copied into the map because the trace below still needs it.
      it = map_.emplace(std::string(key), value).first;
    } else {
      it->second = value;
    }
    if (WantsTrace()) Written(key, std::move(value));
  }

  // The transparent comparator lets `find` take a string_view without building a string.
  Map map_;
  Map snapshot_;
};

}  // namespace

std::unique_ptr<PrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace engine
