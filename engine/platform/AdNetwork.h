// The ad network the game's adapter drives: it initialises, loads one ad of a format for an ad
// unit, says whether it is ready, shows it, and tells what happened through events. Every event
// reaches the game on the main thread, from the module's frame step, never inside the call that
// caused it. The game installs the back end as an engine module.
#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };

inline const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

// What the network tells about one ad.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // US dollars, for paid impressions
};

struct AdError {
  int code = 0;
  std::string name;     // "NO_FILL", "NO_CONNECTION", ...
  std::string message;
};

struct AdNetworkEvents {
  std::function<void()> initialized;
  std::function<void(AdFormat, const AdInfo&)> loaded;
  std::function<void(AdFormat, const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(AdFormat, const AdInfo&)> displayed;
  std::function<void(AdFormat, const AdInfo&, const AdError&)> displayFailed;
  std::function<void(AdFormat, const AdInfo&)> clicked;
  std::function<void(AdFormat, const AdInfo&)> hidden;       // the player closed it
  std::function<void(AdFormat, const AdInfo&)> revenuePaid;
  std::function<void(const AdInfo&)> rewardReceived;
};

// The full-screen ad on screen, for whoever draws it.
struct AdOnScreen {
  AdFormat format = AdFormat::Interstitial;
  double length = 0;          // seconds of real time
  double secondsLeft = 0;     // until the reward (rewarded) or the end
  bool rewardEarned = false;
  bool closable = false;      // the close button may be used now
};

class AdNetwork : public EngineModule {
 public:
  // Handlers are set before Initialize; setting them again replaces them.
  virtual void SetEvents(AdNetworkEvents events) = 0;
  virtual void Initialize(const std::string& sdkKey) = 0;
  virtual bool initialized() const = 0;
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
  virtual void HideBanner() = 0;
  virtual bool bannerShown() const = 0;
  virtual std::optional<AdOnScreen> onScreen() const = 0;
  // The close button of the ad on screen.
  virtual void CloseOnScreen() = 0;
};

inline AdNetwork* FindAdNetwork() {
  return Engine::HasCurrent() ? Engine::Current().FindModule<AdNetwork>() : nullptr;
}

}  // namespace engine
