#include "game/data/ChangeNotice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using game::ChangeNotice;

TEST(ChangeNotice, CallsLiveSubscribersInOrderAndNeverADestroyedOne) {
  ChangeNotice notice;
  std::string calls;
  auto a = notice.Subscribe([&] { calls += 'a'; });
  std::optional<ChangeNotice::Subscription> b = notice.Subscribe([&] { calls += 'b'; });
  auto c = notice.Subscribe([&] { calls += 'c'; });
  notice.Notify();
  EXPECT_EQ(calls, "abc");

  b.reset();
  calls.clear();
  notice.Notify();
  EXPECT_EQ(calls, "ac");
}

TEST(ChangeNotice, AMovedSubscriptionStaysSubscribedOnce) {
  ChangeNotice notice;
  int calls = 0;
  ChangeNotice::Subscription held;
  EXPECT_FALSE(held.Active());
  {
    auto made = notice.Subscribe([&] { ++calls; });
    held = std::move(made);
  }  // the moved-from one going away must not unsubscribe
  EXPECT_TRUE(held.Active());
  notice.Notify();
  EXPECT_EQ(calls, 1);

  held = notice.Subscribe([&] { calls += 10; });  // replacing a subscription drops the old one
  notice.Notify();
  EXPECT_EQ(calls, 11);
}

TEST(ChangeNotice, ASubscriberDestroyedByAnEarlierHandlerIsNotCalled) {
  // A panel closed by a counter's refresh in the same notice.
  ChangeNotice notice;
  std::string calls;
  std::optional<ChangeNotice::Subscription> later;
  std::optional<ChangeNotice::Subscription> self;
  std::optional<ChangeNotice::Subscription> added;
  auto first = notice.Subscribe([&] {
    calls += '1';
    later.reset();
    self.reset();
    added = notice.Subscribe([&] { calls += '+'; });  // waits for the next notice
  });
  self = notice.Subscribe([&] {
    calls += 's';
    self.reset();  // dropping its own subscription while it runs
  });
  later = notice.Subscribe([&] { calls += 'L'; });
  notice.Notify();
  EXPECT_EQ(calls, "1");
  calls.clear();
  added.reset();
  notice.Notify();
  EXPECT_EQ(calls, "1");
}

TEST(ChangeNotice, ASubscriptionMayOutliveItsNotice) {
  ChangeNotice::Subscription survivor;
  {
    ChangeNotice notice;
    survivor = notice.Subscribe([] {});
    EXPECT_TRUE(survivor.Active());
  }
  EXPECT_FALSE(survivor.Active());
  survivor.Reset();
}

}  // namespace
