/*
 * Holds what the preference stores share: the current store, scoped transactions, trace lines and
 * the JSON dump. A Transaction calls Begin, then CommitTop or Rollback, and TransactionalPrefStore
 * counts the nesting so that only the outermost scope reaches the backing store. Trace lines for
 * changes inside a transaction wait in a list until its commit succeeds, so undone writes are not
 * reported.
 */
#include "engine/storage/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/TransactionalPrefStore.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Not owned: whoever calls SetPrefs must keep the store alive until it is replaced or reset to
// null.
PrefStore* g_current = nullptr;

// Shortest text that reads back as the same float, always with a fraction so readers of the
// dump see a float even for whole values ("85.0", "1.0e+20").
std::string FloatText(float value) {
  if (!std::isfinite(value)) return "null";  // JSON has no NaN or infinity
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, result.ptr);
  if (text.find('.') == std::string::npos) {
    // For "1e+20" the 'e' is at index 1, so ".0" goes in there; "85" has no exponent and gets it
    // at the end.
    const size_t e = text.find('e');
    text.insert(e == std::string::npos ? text.size() : e, ".0");
  }
  return text;
}

nlohmann::json ValueJson(const PrefValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) {
    if (!std::isfinite(*f)) return nullptr;
    // Through the shortest float text, so the line says 80.4123 rather than 80.41230010986328.
    return std::strtod(FloatText(*f).c_str(), nullptr);
  }
  return std::get<std::string>(value);
}

std::string JsonString(const std::string& text) {
  // Invalid UTF-8 is replaced with U+FFFD; the default handler would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

PrefStore::Transaction::Transaction(PrefStore& store) : store_(store) { store_.Begin(); }

PrefStore::Transaction::~Transaction() {
  if (!done_) store_.Rollback();
}

void PrefStore::Transaction::Commit() {
  if (done_) return;
  // Set before the call so the destructor does not roll back as well, which would take a nesting
  // level belonging to an outer scope.
  done_ = true;
  store_.CommitTop();
}

PrefStore& Prefs() {
  // Checked on each call, so a store set later takes over; values already written to the fallback
  // are not carried across.
  if (g_current) return *g_current;
  // Start-up order bug, not a player's problem: keep the game running on a throwaway store.
  static std::unique_ptr<PrefStore> fallback = [] {
    Log::Error("preferences: no store was set; using an in-memory store, nothing will be kept");
    return MakeMemoryPrefStore();
  }();
  return *fallback;
}

void SetPrefs(PrefStore* store) { g_current = store; }
bool HasPrefs() { return g_current != nullptr; }

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
  }
  return "int";
}

void TracePrefSet(std::string_view key, const PrefValue& value) {
  if (!Trace::Enabled()) return;
  Trace::Emit("pref_set",
              {{"key", std::string(key)}, {"kind", PrefKindName(KindOf(value))}, {"value", ValueJson(value)}});
}

void TracePrefDelete(std::string_view key) {
  if (!Trace::Enabled()) return;
  Trace::Emit("pref_delete", {{"key", std::string(key)}});
}

// Built by hand because the JSON library holds floats as doubles, while FloatText guarantees the
// fraction and the short digits. Key order is whatever All() gives.
std::string DumpPrefsJson(PrefStore& store) {
  std::string out = "{";
  bool first = true;
  for (const PrefEntry& e : store.All()) {
    if (!first) out += ',';
    first = false;
    out += JsonString(e.key);
    out += ':';
    if (const auto* i = std::get_if<int32_t>(&e.value)) {
      out += std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&e.value)) {
      out += FloatText(*f);
    } else {
      out += JsonString(std::get<std::string>(e.value));
    }
  }
  out += '}';
  return out;
}

namespace detail {

void TransactionalPrefStore::Written(std::string_view key, PrefValue value) {
  if (InTransaction()) {
    pending_.push_back(PendingTrace{std::string(key), std::move(value)});
  } else {
    TracePrefSet(key, value);
  }
}

void TransactionalPrefStore::Deleted(std::string_view key) {
  if (InTransaction()) {
    // An empty value marks a deletion, so writes and deletions share one list and keep their
    // order.
    pending_.push_back(PendingTrace{std::string(key), std::nullopt});
  } else {
    TracePrefDelete(key);
  }
}

void TransactionalPrefStore::Begin() {
  // Two nested scopes take the depth from 0 to 2, but only the first goes on to open anything.
  if (depth_++ > 0) return;
  failed_ = false;
  innerRolledBack_ = false;
  pending_.clear();
  // If this fails, the depth still counts, keeping later commits and rollbacks paired, but neither
  // will touch the backing store.
  open_ = BeginOutermost();
}

void TransactionalPrefStore::CommitTop() {
  // An inner commit only lowers the depth; nothing is kept until the outermost one. The zero test
  // ignores an unmatched call.
  if (depth_ == 0 || --depth_ > 0) return;
  if (open_) {
    if (innerRolledBack_ || failed_) {
      // Committing part of an all-or-none change would be worse than keeping none of it.
      RollbackOutermost();
      Log::Error(innerRolledBack_
                     ? "preferences: an inner transaction scope was abandoned; the whole transaction was rolled back"
                     : "preferences: a write inside a transaction failed; the whole transaction was rolled back");
    } else if (CommitOutermost()) {
      // Replayed in write order, and only once the commit succeeded; after a failed commit the
      // list is dropped below.
      for (const PendingTrace& e : pending_) {
        if (e.value) TracePrefSet(e.key, *e.value);
        else TracePrefDelete(e.key);
      }
    }
  }
  EndOutermost();
}

void TransactionalPrefStore::Rollback() {
  if (depth_ == 0) return;
  if (--depth_ > 0) {
    // Scopes join the outermost one, so an inner rollback dooms all of it.
    innerRolledBack_ = true;
    return;
  }
  if (open_) RollbackOutermost();
  EndOutermost();
}

void TransactionalPrefStore::EndOutermost() {
  open_ = false;
  failed_ = false;
  innerRolledBack_ = false;
  pending_.clear();
}

// For destructors of concrete stores: it undoes open work whatever the depth, and must run while
// the derived object can still answer the virtual rollback.
void TransactionalPrefStore::AbandonOpenTransaction() {
  if (depth_ > 0 && open_) RollbackOutermost();
  depth_ = 0;
  EndOutermost();
}

}  // namespace detail

}  // namespace engine
