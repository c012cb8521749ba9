/*
 * Tracks hold a current entry and a queue; Update moves their clocks and swaps entries, and Apply
 * turns the clocks into bone poses. One crossfade serves all tracks: it starts from the last pose
 * Apply produced and blends the combined result, not single tracks. Events are collected while
 * tracks change and delivered by Flush at the end of the public call. Call Update before Apply in
 * a frame, and the skeleton's UpdateWorldTransform after it, since only local poses are written
 * here.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With a duration of 1 and a track time of 2.5, a loop gives 0.5 and a one-shot gives 1.
float TrackEntry::AnimationTime() const {
  const float d = Duration();
  if (d <= 0) return 0;
  if (loop) return std::fmod(trackTime, d);
  return std::min(trackTime, d);
}

// The data must not be null. The setup pose is cached because each Apply starts from it.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  defaultMix = data_->defaultMix;
  tracks_.resize(kMaxTracks);
  setup_ = Skeleton(data_).SetupPose();
}

bool AnimationState::ValidTrack(int track) const { return track >= 0 && track < kMaxTracks; }

const AnimationData* AnimationState::Find(std::string_view name) const { return data_->FindAnimation(name); }

// A null animation makes an empty entry, which keys no bones, and a negative mix becomes 0.
std::unique_ptr<TrackEntry> AnimationState::MakeEntry(const AnimationData* anim, bool loop, float mix) const {
  auto e = std::make_unique<TrackEntry>();
  e->animation = anim;
  e->name = anim ? anim->name : kEmptyAnimationName;
  e->loop = loop;
  e->mixDuration = std::max(0.0f, mix);
  return e;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const AnimationData* anim = Find(name);
  if (!ValidTrack(track) || !anim) return false;
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();
  // Reported before Start replaces the entry, both to read the old name and so that listeners hear
  // End before the new Start.
  if (t.current) Emit(AnimationStateEvent::Kind::End, track, *t.current);
  Start(track, MakeEntry(anim, loop, defaultMix));
  Flush();
  return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const AnimationData* anim = Find(name);
  if (!ValidTrack(track) || !anim) return false;
  Queue(track, MakeEntry(anim, loop, defaultMix), delay);
  Flush();
  return true;
}

bool AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  if (!ValidTrack(track)) return false;
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();
  if (t.current) Emit(AnimationStateEvent::Kind::End, track, *t.current);
  // The empty entry keys nothing, so Apply leaves this track's bones to the setup pose or other
  // tracks; the fade itself comes from BeginMix.
  Start(track, MakeEntry(nullptr, false, mixDuration));
  Flush();
  return true;
}

bool AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  if (!ValidTrack(track)) return false;
  Queue(track, MakeEntry(nullptr, false, mixDuration), delay);
  Flush();
  return true;
}

void AnimationState::ClearTrack(int track) {
  if (!ValidTrack(track)) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();
  if (t.current) {
    Emit(AnimationStateEvent::Kind::End, track, *t.current);
    t.current.reset();
  }
  // The crossfade is shared, so this also ends one that another track began.
  mixDuration_ = 0;
  Flush();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < kMaxTracks; ++i) {
    Track& t = tracks_[static_cast<size_t>(i)];
    t.queue.clear();
    if (t.current) {
      Emit(AnimationStateEvent::Kind::End, i, *t.current);
      t.current.reset();
    }
  }
  mixDuration_ = 0;
  Flush();
}

const TrackEntry* AnimationState::Current(int track) const {
  return ValidTrack(track) ? tracks_[static_cast<size_t>(track)].current.get() : nullptr;
}

const std::string& AnimationState::CurrentName(int track) const {
  static const std::string none;
  const TrackEntry* e = Current(track);
  return e ? e->name : none;
}

size_t AnimationState::QueuedCount(int track) const {
  return ValidTrack(track) ? tracks_[static_cast<size_t>(track)].queue.size() : 0;
}

void AnimationState::Queue(int track, std::unique_ptr<TrackEntry> entry, float delay) {
  Track& t = tracks_[static_cast<size_t>(track)];
  // Timing is relative to the entry that will play just before this one: the last in the queue,
  // else the current one.
  TrackEntry* prev = t.queue.empty() ? t.current.get() : t.queue.back().get();
  if (!prev) {
    if (delay <= 0) return Start(track, std::move(entry));
    // Nothing plays yet: the wait runs on an empty entry, so the track says what it is doing.
    t.current = MakeEntry(nullptr, false, 0);
    // The placeholder did not go through Start, so it reports no Start event, but it does report
    // End when the queued entry takes over.
    prev = t.current.get();
  }
  if (delay > 0) {
    entry->startAt = delay;
  } else {
    const float d = prev->Duration();
    const bool playing = prev == t.current.get();
    // A loop of duration 1 now at 2.5 hands over at 3. An entry still waiting in the queue has no
    // passes behind it, so it hands over after its first.
    if (playing && prev->loop && d > 0)
      entry->startAt = d * (std::floor(prev->trackTime / d) + 1);
    else
      entry->startAt = d;
  }
  t.queue.push_back(std::move(entry));
}

void AnimationState::Start(int track, std::unique_ptr<TrackEntry> entry) {
  Track& t = tracks_[static_cast<size_t>(track)];
  const float mix = entry->mixDuration;
  t.current = std::move(entry);
  BeginMix(mix);
  Emit(AnimationStateEvent::Kind::Start, track, *t.current);
}

void AnimationState::BeginMix(float duration) {
  // Fading from what is on screen keeps every change continuous, even one that interrupts a
  // fade still in progress.
  if (duration <= 0 || lastPose_.empty()) {
    mixDuration_ = 0;
    mixTime_ = 0;
    return;
  }
  mixFrom_ = lastPose_;
  mixDuration_ = duration;
  mixTime_ = 0;
}

void AnimationState::Update(float dt) {
  if (!(dt > 0)) dt = 0;  // also catches NaN
  mixTime_ += dt;
  for (int i = 0; i < kMaxTracks; ++i) {
    Track& t = tracks_[static_cast<size_t>(i)];
    float remaining = dt;
    // Bounded: a long step over many tiny queued entries cannot spin.
    for (int guard = 0; guard < 256 && t.current; ++guard) {
      TrackEntry& cur = *t.current;
      // With the clock at 0.8, a step of 0.5 and a start at 1.0, the old entry runs to 1.0 and the
      // next one receives the remaining 0.3. If the start is already past, the clock stays put and
      // the whole remainder passes on.
      if (!t.queue.empty() && cur.trackTime + remaining >= t.queue.front()->startAt) {
        const float until = std::max(cur.trackTime, t.queue.front()->startAt);
        remaining = std::max(0.0f, remaining - (until - cur.trackTime));
        cur.trackTime = until;
        // Must precede End, so the last keys and the Complete of the old entry are reported first.
        FireEvents(i, cur, until);
        Emit(AnimationStateEvent::Kind::End, i, cur);
        std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
        t.queue.pop_front();
        Start(i, std::move(next));
        if (mixDuration_ > 0) mixTime_ = remaining;  // the fade began that long ago
        continue;
      }
      cur.trackTime += remaining;
      FireEvents(i, cur, cur.trackTime);
      break;
    }
  }
  Flush();
}

// Reports what lies after the cursor up to and including `until`, so consecutive calls neither
// repeat nor miss a key. The cursor starts at -1, which lets a key at time 0 fire.
void AnimationState::FireEvents(int track, TrackEntry& entry, float until) {
  const float from = entry.eventCursor;
  if (until <= from) return;
  entry.eventCursor = until;
  if (!entry.animation) return;
  const AnimationData& anim = *entry.animation;
  const float d = anim.duration;
  if (!entry.loop || d <= 0) {
    for (const EventKey& e : anim.events)
      if (e.time <= d && e.time > from && e.time <= until) Emit(AnimationStateEvent::Kind::Event, track, entry, &e);
    if (d > from && d <= until) Emit(AnimationStateEvent::Kind::Complete, track, entry);
    return;
  }
  // Scans from the pass holding the cursor. With duration 1 and a step from 0.9 to 2.1, passes 0
  // and 1 complete and pass 2 contributes its keys up to 0.1. The bound of 64 limits the work when
  // a long step meets a tiny loop.
  double pass = from < 0 ? 0 : std::floor(from / d);
  for (int n = 0; n < 64; ++n, ++pass) {
    const double base = pass * d;
    if (base > until) break;
    for (const EventKey& e : anim.events) {
      const double at = base + e.time;
      if (e.time <= d && at > from && at <= until) Emit(AnimationStateEvent::Kind::Event, track, entry, &e);
    }
    const double end = base + d;
    if (end > from && end <= until) Emit(AnimationStateEvent::Kind::Complete, track, entry);
  }
}

void AnimationState::Emit(AnimationStateEvent::Kind kind, int track, const TrackEntry& entry, const EventKey* event) {
  if (!listener) return;
  // The name is copied, so the event stays readable after its entry is destroyed.
  pending_.push_back({kind, track, entry.name, event});
}

void AnimationState::Flush() {
  // A listener that changes tracks lands here again; its events join `pending_` and the outer loop
  // delivers them. The cap stops listeners that keep triggering each other.
  if (flushing_) return;
  flushing_ = true;
  for (size_t i = 0; i < pending_.size() && i < 4096; ++i) {
    AnimationStateEvent ev = pending_[i];  // a copy: the listener may add more
    if (listener) listener(ev);
  }
  pending_.clear();
  flushing_ = false;
}

namespace {
float BlendAngle(float from, float to, float t) {
  float delta = to - from;
  // Takes the short way round: from 350 to 10 the difference of -340 becomes 20, so halfway is
  // 360.
  delta -= 360.0f * std::round(delta / 360.0f);
  return from + delta * t;
}
}  // namespace

// Replaces the whole local pose, so hand-made changes must come after it. The skeleton must use
// the same data, as bones are matched by index.
void AnimationState::Apply(Skeleton& skeleton) {
  std::vector<BonePose>& pose = skeleton.pose();
  pose = setup_;
  for (const Track& t : tracks_) {
    if (!t.current || !t.current->animation) continue;
    const float time = t.current->AnimationTime();
    for (const BoneTimeline& tl : t.current->animation->timelines) {
      const Vec2 v = SampleKeys(tl.keys, time);
      // Keys are relative to the setup pose, not to what lower tracks wrote; that is why a higher
      // track overrides instead of adding.
      const BonePose& s = setup_[static_cast<size_t>(tl.bone)];
      BonePose& p = pose[static_cast<size_t>(tl.bone)];
      switch (tl.kind) {
        case TimelineKind::Rotate: p.rotation = s.rotation + v.x; break;
        case TimelineKind::Translate: p.x = s.x + v.x; p.y = s.y + v.y; break;
        case TimelineKind::Scale: p.scaleX = s.scaleX * v.x; p.scaleY = s.scaleY * v.y; break;
      }
    }
  }
  if (mixDuration_ > 0 && mixTime_ < mixDuration_ && mixFrom_.size() == pose.size()) {
    const float a = mixTime_ / mixDuration_;
    for (size_t i = 0; i < pose.size(); ++i) {
      const BonePose& f = mixFrom_[i];
      BonePose& p = pose[i];
      p.x = Lerp(f.x, p.x, a);
      p.y = Lerp(f.y, p.y, a);
      p.rotation = BlendAngle(f.rotation, p.rotation, a);
      p.scaleX = Lerp(f.scaleX, p.scaleX, a);
      p.scaleY = Lerp(f.scaleY, p.scaleY, a);
    }
  }
  // Saved after blending, so a change during a fade starts from the blended pose.
  lastPose_ = pose;
}

}  // namespace engine
