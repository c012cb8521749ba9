// The store's in-app review: the game asks for a review flow, then launches it; the store alone
// decides whether its sheet shows, and tells the game nothing about the rating. Both steps finish
// later, polled on the main thread. The game installs the back end as an engine module.
#pragma once

#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace engine {

// The error name of a device without an in-app review service.
inline constexpr const char* kReviewNotSupported = "NOT_SUPPORTED";

// One step of the flow.
class ReviewOperation {
 public:
  virtual ~ReviewOperation() = default;
  virtual bool done() const = 0;
  // The error's name once done; empty when the step worked.
  virtual std::string error() const = 0;
};

// What a granted request hands to the launch.
struct ReviewInfo {
  std::string token;
};

class ReviewModule : public EngineModule {
 public:
  // On success `info` is filled by the time the operation is done; the caller keeps both alive.
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow(std::shared_ptr<ReviewInfo> info) = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

inline ReviewModule* FindReview() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<ReviewModule>() : nullptr;
}

// The desktop's: there is no store, so every request fails at once with kReviewNotSupported.
std::unique_ptr<ReviewModule> MakeDesktopReview();

// A stand-in store for trying the flow (--review sheet): the request is granted on the next frame,
// and the launch shows a review sheet over the game (drawn in a window, logged always) for
// `sheetSeconds` of real time, then closes it and finishes.
class ReviewSheet final : public ReviewModule {
 public:
  explicit ReviewSheet(double sheetSeconds = 2.0);
  ~ReviewSheet() override;
  std::shared_ptr<ReviewOperation> RequestReviewFlow(std::shared_ptr<ReviewInfo> info) override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
  void LateFrame(float dt, float realDt) override;

  bool sheetShown() const { return secondsLeft_ > 0; }
  int sheetsShown() const { return sheetsShown_; }

 private:
  struct Step;
  double sheetSeconds_;
  double secondsLeft_ = 0;
  int sheetsShown_ = 0;
  int overlayPass_ = 0;
  std::shared_ptr<Step> request_;
  std::shared_ptr<ReviewInfo> requestInfo_;
  std::shared_ptr<Step> launch_;
};

}  // namespace engine
