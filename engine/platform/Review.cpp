/*
 * Holds two back ends for the review flow: one answers both steps with an operation that has
 * already failed, the other plays the flow with a timed sheet. ReviewSheet gives the caller a
 * shared Step and keeps it until LateFrame marks it finished, for a request at the next LateFrame
 * and for a launch once secondsLeft_ has run down. overlayPass_ is non-zero while the sheet's
 * drawing pass is registered.
 */
#include "engine/platform/Review.h"

#include "engine/core/Log.h"
#include "engine/render/DrawModule.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

// Shared with the caller, who can still read the result after the sheet has let go of its own
// pointer.
struct ReviewSheet::Step final : ReviewOperation {
  bool finished = false;
  std::string failure;
  bool done() const override { return finished; }
  std::string error() const override { return failure; }
};

namespace {

class FinishedStep final : public ReviewOperation {
 public:
  explicit FinishedStep(std::string error) : error_(std::move(error)) {}
  bool done() const override { return true; }
  std::string error() const override { return error_; }

 private:
  std::string error_;
};

class DesktopReview final : public ReviewModule {
 public:
  std::shared_ptr<ReviewOperation> RequestReviewFlow(std::shared_ptr<ReviewInfo>) override {
    return std::make_shared<FinishedStep>(kReviewNotSupported);
  }
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override {
    return std::make_shared<FinishedStep>(kReviewNotSupported);
  }
};

// A card at the bottom of the screen with five stars, over a dimmed game.
void DrawSheet(Renderer& r, const PixelRect& v) {
  GeometryBatch batch(r);
  const float x0 = static_cast<float>(v.x), y0 = static_cast<float>(v.y);
  const float w = static_cast<float>(v.w), h = static_cast<float>(v.h);
  auto box = [&](float left, float top, float right, float bottom, Color c) {
    const Vec2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    batch.AddQuad(nullptr, corners, c);
  };
  box(x0, y0, x0 + w, y0 + h, Color{0, 0, 0, 0.5f});
  // The card covers the lowest 32% of the view: with a height of 1000 it starts at 680.
  const float top = y0 + h * 0.68f;
  box(x0, top, x0 + w, y0 + h, Color{1, 1, 1, 1});
  const float star = w * 0.1f, gap = w * 0.04f;
  // Centres the row: at a width of 1000 the stars are 100 wide and the gaps 40, 660 in all, which
  // leaves 170 on either side.
  const float left = x0 + (w - 5 * star - 4 * gap) / 2;
  for (int i = 0; i < 5; ++i) {
    const float sx = left + static_cast<float>(i) * (star + gap), sy = top + h * 0.12f;
    // The corners are the midpoints of the star square's edges.
    const Vec2 diamond[4] = {{sx + star / 2, sy}, {sx + star, sy + star / 2}, {sx + star / 2, sy + star},
                             {sx, sy + star / 2}};
    batch.AddQuad(nullptr, diamond, Color{1.0f, 0.79f, 0.24f, 1});
  }
}

}  // namespace

std::unique_ptr<ReviewModule> MakeDesktopReview() { return std::make_unique<DesktopReview>(); }

ReviewSheet::ReviewSheet(double sheetSeconds) : sheetSeconds_(sheetSeconds) {}

ReviewSheet::~ReviewSheet() {
  // A sheet still up at this point would otherwise leave DrawSheet registered.
  if (overlayPass_) DrawModule::RemoveOverlayPass(overlayPass_);
}

std::shared_ptr<ReviewOperation> ReviewSheet::RequestReviewFlow(std::shared_ptr<ReviewInfo> info) {
  request_ = std::make_shared<Step>();
  requestInfo_ = std::move(info);
  return request_;
}

std::shared_ptr<ReviewOperation> ReviewSheet::LaunchReviewFlow(const ReviewInfo& info) {
  auto step = std::make_shared<Step>();
  // LateFrame fills the token when it grants a request, so launching with a fresh ReviewInfo
  // before that fails at once.
  if (info.token.empty()) {
    step->finished = true;
    step->failure = "INVALID_REQUEST";
    return step;
  }
  if (launch_) launch_->finished = true;  // one sheet at a time: the newer one replaces it
  launch_ = step;
  // A replacing launch gets the full time again, and the pass already registered is reused.
  secondsLeft_ = sheetSeconds_;
  ++sheetsShown_;
  Log::Info("review sheet shown");
  if (!overlayPass_) overlayPass_ = DrawModule::AddOverlayPass(200, DrawSheet);
  return step;
}

void ReviewSheet::LateFrame(float, float realDt) {
  if (request_) {
    // Filled before the step is marked finished, since the caller may read it as soon as done() is
    // true.
    if (requestInfo_) requestInfo_->token = "review-sheet";
    request_->finished = true;
    request_.reset();
    requestInfo_.reset();
  }
  if (!launch_) return;
  secondsLeft_ -= realDt;
  if (secondsLeft_ > 0) return;
  secondsLeft_ = 0;
  launch_->finished = true;
  launch_.reset();
  Log::Info("review sheet closed");
  if (overlayPass_) DrawModule::RemoveOverlayPass(overlayPass_);
  overlayPass_ = 0;
}

}  // namespace engine
