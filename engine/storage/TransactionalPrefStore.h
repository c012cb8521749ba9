// What both preference stores share: nested Transaction scopes joining the outermost one, and
// pref_set and pref_delete trace lines held back until the changes they report have landed.
#pragma once

#include "engine/core/Trace.h"
#include "engine/storage/PrefStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

class TransactionalPrefStore : public PrefStore {
 protected:
  // The outermost scope's work. BeginOutermost answers false when no transaction could be started
  // (writes then land one by one); CommitOutermost answers false when nothing landed.
  virtual bool BeginOutermost() = 0;
  virtual bool CommitOutermost() = 0;
  virtual void RollbackOutermost() = 0;

  bool InTransaction() const { return depth_ > 0 && open_; }
  // Only build values for the trace when someone will read them.
  bool WantsTrace() const { return Trace::Enabled(); }
  // Called once a write has succeeded: traced now, or at the commit that makes it durable.
  void Written(std::string_view key, PrefValue value);
  // Called once a key has been removed, likewise.
  void Deleted(std::string_view key);
  // The open transaction can no longer land whole (a write in it failed): end it as a rollback.
  void MarkFailed() { failed_ = true; }
  // Derived destructors call this: a scope still open when the store goes away rolls back.
  void AbandonOpenTransaction();

 private:
  void Begin() final;
  void CommitTop() final;
  void Rollback() final;
  void EndOutermost();

  int depth_ = 0;
  bool open_ = false;
  bool failed_ = false;  // a write inside failed
  bool innerRolledBack_ = false;
  struct PendingTrace {
    std::string key;
    std::optional<PrefValue> value;  // none: the key was deleted
  };
  std::vector<PendingTrace> pending_;
};

}  // namespace engine::detail
