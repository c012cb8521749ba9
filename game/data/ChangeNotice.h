// "Stored data changed, read it again": raised once after a change that touches several keys has
// landed, so counters and panels refresh once rather than per key. A subscription is a scope: once
// it is destroyed its handler is never called again, even from a notice already under way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

struct ChangeNoticeState;

class ChangeNotice {
 public:
  class Subscription {
   public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset();
    bool Active() const;

   private:
    friend class ChangeNotice;
    Subscription(std::weak_ptr<ChangeNoticeState> state, uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<ChangeNoticeState> state_;
    uint64_t id_ = 0;
  };

  ChangeNotice();

  // Hold the result for as long as the handler may run: dropping it unsubscribes.
  [[nodiscard]] Subscription Subscribe(std::function<void()> handler);

  // Calls every subscriber in the order they subscribed. A handler may subscribe or unsubscribe
  // anyone; one subscribed during the call waits for the next notice.
  void Notify();

 private:
  std::shared_ptr<ChangeNoticeState> state_;
};

}  // namespace game
