// How the service hub treats ads: real ads, test ads, or the development mode that opens
// everything and grants rewarded offers without ads. The state is a build setting.
#pragma once

#include <cstdint>

namespace game {

enum class AdsState : int32_t { AdsProduction = 0, AdsTest = 1, UnlockAll = 2 };

#ifndef FILCH_ADS_STATE
#define FILCH_ADS_STATE 1
#endif

#if FILCH_ADS_STATE == 2 && defined(NDEBUG) && !defined(FILCH_ALLOW_UNLOCK_ALL_OPTIMISED)
#error "UnlockAll overwrites the player's balances at every start; a release build cannot have it"
#endif

inline constexpr AdsState kBuildAdsState = static_cast<AdsState>(FILCH_ADS_STATE);

}  // namespace game
