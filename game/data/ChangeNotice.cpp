#include "game/data/ChangeNotice.h"

#include <algorithm>

namespace game {

struct ChangeNoticeState {
  struct Entry {
    uint64_t id;
    // Shared so a handler that drops its own subscription is not destroyed while it runs.
    std::shared_ptr<std::function<void()>> handler;
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;

  void Remove(uint64_t id) {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
  }
  std::shared_ptr<std::function<void()>> Find(uint64_t id) const {
    auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : it->handler;
  }
};

ChangeNotice::Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
  other.id_ = 0;
}

ChangeNotice::Subscription& ChangeNotice::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Reset();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void ChangeNotice::Subscription::Reset() {
  // The notice may be gone first (a static one at exit): then there is nothing to leave.
  if (auto state = state_.lock()) state->Remove(id_);
  state_.reset();
  id_ = 0;
}

bool ChangeNotice::Subscription::Active() const {
  auto state = state_.lock();
  return state && state->Find(id_) != nullptr;
}

ChangeNotice::ChangeNotice() : state_(std::make_shared<ChangeNoticeState>()) {}

ChangeNotice::Subscription ChangeNotice::Subscribe(std::function<void()> handler) {
  const uint64_t id = state_->nextId++;
  state_->entries.push_back({id, std::make_shared<std::function<void()>>(std::move(handler))});
  return Subscription(state_, id);
}

void ChangeNotice::Notify() {
  // Ids, not entries: a handler may change the list, and one dropped meanwhile must not run.
  std::vector<uint64_t> ids;
  ids.reserve(state_->entries.size());
  for (const auto& e : state_->entries) ids.push_back(e.id);
  const std::shared_ptr<ChangeNoticeState> keep = state_;
  for (uint64_t id : ids) {
    if (auto handler = keep->Find(id)) (*handler)();
  }
}

}  // namespace game
