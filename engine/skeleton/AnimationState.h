// Animations played on tracks over a skeleton: set or queue named animations per track, return to
// the setup pose through empty animations, crossfade between entries, and report starts, ends,
// completed passes and keyed events to a listener.
//
// Queued entries and their delay: an entry added with a delay of 0 or less starts when the entry
// before it ends its pass: a one-shot at its end, a looping one at the end of the loop pass that
// is playing when the entry is added (a loop is never cut mid-pass). A positive delay counts from
// the start of the entry before it; a moment already past starts the entry at the next update.
// Added to a track with nothing on it, an entry with no delay starts at once and one with a
// delay waits that long from now.
//
// A one-shot entry that ended with nothing queued after it stays the track's current entry,
// holding its last pose. Track numbers run from 0 to kMaxTracks - 1; higher tracks override the
// bones they key.
#pragma once

#include "engine/skeleton/Skeleton.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr const char* kEmptyAnimationName = "<empty>";

struct TrackEntry {
  const AnimationData* animation = nullptr;  // null for an empty animation
  std::string name;                          // the animation's name, or kEmptyAnimationName
  bool loop = false;
  float trackTime = 0;    // seconds since the entry started
  float startAt = 0;      // for a queued entry: on the previous entry's clock
  float mixDuration = 0;  // crossfade into this entry
  float eventCursor = -1; // events up to this track time have fired

  float Duration() const { return animation ? animation->duration : 0; }
  // Time inside the animation: wrapped for a loop, held at the end for a one-shot.
  float AnimationTime() const;
};

struct AnimationStateEvent {
  enum class Kind { Start, Complete, End, Event };
  Kind kind = Kind::Start;
  int track = 0;
  std::string animation;           // the entry's name
  const EventKey* event = nullptr; // for Kind::Event
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 8;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Replaces what the track plays (and its queue); false for an unknown name or track, which
  // changes nothing.
  bool SetAnimation(int track, std::string_view name, bool loop);
  bool AddAnimation(int track, std::string_view name, bool loop, float delay);
  // Fades the track's bones back to the setup pose over mixDuration.
  bool SetEmptyAnimation(int track, float mixDuration);
  bool AddEmptyAnimation(int track, float mixDuration, float delay);
  // Drops every entry at once, without a crossfade; the next Apply shows the setup pose.
  void ClearTracks();
  void ClearTrack(int track);

  // The entry playing on the track, or null.
  const TrackEntry* Current(int track) const;
  // Its name ("" when the track has nothing).
  const std::string& CurrentName(int track) const;
  size_t QueuedCount(int track) const;

  // Advances every track by dt seconds: starts queued entries that are due and reports what
  // happened, events included, each once per pass.
  void Update(float dt);
  // Poses the skeleton's bones from the tracks (and the crossfade in progress).
  void Apply(Skeleton& skeleton);

  float defaultMix = 0.15f;
  std::function<void(const AnimationStateEvent&)> listener;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };

  bool ValidTrack(int track) const;
  const AnimationData* Find(std::string_view name) const;
  std::unique_ptr<TrackEntry> MakeEntry(const AnimationData* anim, bool loop, float mix) const;
  void Queue(int track, std::unique_ptr<TrackEntry> entry, float delay);
  void Start(int track, std::unique_ptr<TrackEntry> entry);
  void BeginMix(float duration);
  void FireEvents(int track, TrackEntry& entry, float until);
  void Emit(AnimationStateEvent::Kind kind, int track, const TrackEntry& entry, const EventKey* event = nullptr);
  // Listeners may set animations themselves, so they hear of events only once the tracks are
  // consistent again.
  void Flush();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  // The crossfade: the pose shown when an entry changed, faded out over mixDuration_.
  std::vector<BonePose> setup_;
  std::vector<BonePose> mixFrom_;
  std::vector<BonePose> lastPose_;
  float mixTime_ = 0;
  float mixDuration_ = 0;
  std::vector<AnimationStateEvent> pending_;
  bool flushing_ = false;
};

}  // namespace engine
