/*
 * Turns text patterns into timed notes, renders them through a voice and mixes the results into
 * finished audio. The parsers split text into checked bars, convert step numbers to seconds
 * through the grid and return notes. Play renders each note and adds it to a dry stereo mix and a
 * mono reverb send. One of the finishers then runs last: it adds the reverb to the dry mix in
 * place, so a mix should be finished only once. Malformed text throws, with the offending text
 * quoted.
 */
#include "tools/sfxgen/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sfx {

// Stretches the first half of each beat and squeezes the second. With swing 0.1, beat 2.25 becomes
// 2.3, 2.5 becomes 2.6 and 2.75 becomes 2.8, while whole beats stay put. Swing has to stay between
// -0.5 and 0.5 for time to keep moving forwards.
double Grid::TimeOf(double beats) const {
  const double whole = std::floor(beats);
  const double frac = beats - whole;
  const double onBeat = 0.5 + swing;
  const double warped = frac < 0.5 ? frac * onBeat / 0.5 : onBeat + (frac - 0.5) * (1.0 - onBeat) / 0.5;
  return (whole + warped) * BeatSeconds();
}

namespace {

// Quotes at most 60 characters, so a long song string does not swamp the message.
[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  throw std::runtime_error(what + " in \"" + std::string(text.substr(0, 60)) + "\"");
}

// Semitones above C. The -1 marks anything that is not a note letter, and callers test for it
// before using the result.
int PitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Splits on whitespace into bars at "|", checking every bar holds `stepsPerBar` steps.
std::vector<std::string> Steps(std::string_view text, int stepsPerBar) {
  std::vector<std::string> steps;
  std::istringstream in{std::string(text)};
  std::string token;
  int inBar = 0, bar = 0;
  // An empty bar between two bar lines fails too, having 0 steps.
  auto closeBar = [&] {
    if (inBar != stepsPerBar) {
      Fail("bar " + std::to_string(bar + 1) + " has " + std::to_string(inBar) + " steps, not " +
               std::to_string(stepsPerBar),
           text);
    }
    inBar = 0;
    ++bar;
  };
  // Tokens are split at whitespace only, so a bar line needs a space on both sides to be
  // recognised.
  while (in >> token) {
    if (token == "|") {
      closeBar();
      continue;
    }
    steps.push_back(token);
    ++inBar;
  }
  // The last bar may leave out its bar line. If it has one, the count is already 0 and no extra
  // bar is checked.
  if (inBar != 0) closeBar();
  return steps;
}

// Holds the grid by reference, so it must not outlive the grid it was given.
struct Timer {
  const Grid& grid;
  int stepsPerBar;
  int first;
  double At(int step) const {
    // The cast makes the whole expression floating point, so steps between beats survive: step 6
    // of 16 in a 4-beat bar is beat 1.5.
    return grid.TimeOf(static_cast<double>(first + step) * grid.beatsPerBar / stepsPerBar);
  }
};

// Intervals are semitones above the root. ParseChord fills in at least three, which the "3" and
// "5" pattern steps index without a check.
struct Chord {
  int root = 0;  // pitch class
  std::vector<int> intervals;
};

Chord ParseChord(std::string_view symbol) {
  if (symbol.empty() || PitchClass(symbol[0]) < 0) Fail("bad chord", symbol);
  Chord c;
  c.root = PitchClass(symbol[0]);
  size_t i = 1;
  if (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) {
    // A flat adds 11 rather than subtracting 1, which avoids a negative value: Bb is (11 + 11) %
    // 12 = 10.
    c.root = (c.root + (symbol[i] == '#' ? 1 : 11)) % 12;
    ++i;
  }
  const std::string_view quality = symbol.substr(i);
  if (quality.empty()) c.intervals = {0, 4, 7};
  else if (quality == "m") c.intervals = {0, 3, 7};
  else if (quality == "7") c.intervals = {0, 4, 7, 10};
  else if (quality == "m7") c.intervals = {0, 3, 7, 10};
  else if (quality == "maj7") c.intervals = {0, 4, 7, 11};
  else if (quality == "6") c.intervals = {0, 4, 7, 9};
  else if (quality == "m6") c.intervals = {0, 3, 7, 9};
  else if (quality == "dim") c.intervals = {0, 3, 6};
  else if (quality == "sus4") c.intervals = {0, 5, 7};
  else Fail("unknown chord quality", symbol);
  return c;
}

// Returns the one pitch of that class from `low` to `low` + 11. C++ remainders can be negative,
// hence the second step: class 2 with low 69 gives -67 % 12 = -7, then 5, so 74.
int PlaceInOctave(int pitchClass, int low) { return low + ((pitchClass - low) % 12 + 12) % 12; }

}  // namespace

// C4 is 60 and Bb4 is 70. The accidental is not wrapped into the octave, so Cb4 is 59, just below
// C4, as written music has it.
int ParsePitch(std::string_view name) {
  if (name.size() < 2 || PitchClass(name[0]) < 0) Fail("bad note", name);
  int pc = PitchClass(name[0]);
  size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') {
    pc += name[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= name.size()) Fail("note without octave", name);
  int octave = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') Fail("bad octave", name);
    octave = octave * 10 + (name[i] - '0');
  }
  return (octave + 1) * 12 + pc;
}

std::vector<Note> ParseMelody(std::string_view text, const Grid& grid, int stepsPerBar, float velocity,
                              int firstBar) {
  const std::vector<std::string> steps = Steps(text, stepsPerBar);
  const Timer timer{grid, stepsPerBar, firstBar * stepsPerBar};
  std::vector<Note> notes;
  // Positions in `notes` of the notes a "-" would extend. Indices stay valid when the vector
  // grows, where pointers might not.
  std::vector<size_t> sounding;
  std::vector<int> startStep;
  for (int s = 0; s < static_cast<int>(steps.size()); ++s) {
    const std::string& token = steps[static_cast<size_t>(s)];
    if (token == ".") {
      sounding.clear();
      continue;
    }
    if (token == "-") {
      if (sounding.empty()) Fail("hold without a note", text);
      // Recomputed from the end of the held step rather than by adding a step length, since swung
      // steps are not equally long.
      for (size_t k : sounding) notes[k].length = timer.At(s + 1) - notes[k].start;
      continue;
    }
    std::string body = token;
    float v = velocity;
    if (body.back() == '!') {
      // The accent is capped at full velocity: 0.85 * 1.25 would be 1.0625, so it becomes 1.
      v = std::min(1.0f, velocity * 1.25f);
      body.pop_back();
    } else if (body.back() == '\'') {
      v = velocity * 0.6f;
      body.pop_back();
    }
    sounding.clear();
    size_t from = 0;
    while (from <= body.size()) {
      // Without a further "+" this is the end of the string, and `from` then passes the end and
      // stops the loop. "D4+F4" yields two notes with one start; a trailing "+" leaves an empty
      // name, which ParsePitch rejects.
      const size_t plus = std::min(body.find('+', from), body.size());
      Note n;
      n.start = timer.At(s);
      n.length = timer.At(s + 1) - n.start;
      n.midi = ParsePitch(std::string_view(body).substr(from, plus - from));
      n.velocity = v;
      sounding.push_back(notes.size());
      notes.push_back(n);
      from = plus + 1;
    }
  }
  return notes;
}

std::vector<Note> ParseHits(std::string_view text, const Grid& grid, int stepsPerBar, int firstBar) {
  const std::vector<std::string> steps = Steps(text, stepsPerBar);
  const Timer timer{grid, stepsPerBar, firstBar * stepsPerBar};
  std::vector<Note> hits;
  for (int s = 0; s < static_cast<int>(steps.size()); ++s) {
    const std::string& token = steps[static_cast<size_t>(s)];
    float v = 0.0f;
    if (token == "X") v = 1.0f;
    else if (token == "x") v = 0.75f;
    else if (token == "g") v = 0.35f;
    else if (token != ".") Fail("bad drum step '" + token + "'", text);
    // Only "." leaves the velocity at 0. The pitch of 60 fills the field, and voices that use
    // velocity alone ignore it.
    if (v > 0.0f) hits.push_back({timer.At(s), timer.At(s + 1) - timer.At(s), 60.0, v});
  }
  return hits;
}

std::vector<Note> ParseChordPattern(const std::vector<std::string>& chords, std::string_view patternPerBar,
                                    const Grid& grid, int stepsPerBar, int low, float velocity, int firstBar) {
  const std::vector<std::string> pattern = Steps(patternPerBar, stepsPerBar);
  // Steps checks the size of each bar but not how many there are, so a two-bar pattern has to be
  // caught here.
  if (static_cast<int>(pattern.size()) != stepsPerBar) Fail("pattern must be one bar", patternPerBar);
  const Timer timer{grid, stepsPerBar, firstBar * stepsPerBar};
  std::vector<Note> notes;
  std::vector<size_t> sounding;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const std::string& symbol = chords[bar];
    const size_t slash = symbol.find('/');
    // Without a slash the position is npos, and substr then takes the whole symbol.
    const Chord first = ParseChord(std::string_view(symbol).substr(0, slash));
    const Chord second = slash == std::string::npos ? first : ParseChord(std::string_view(symbol).substr(slash + 1));
    for (int s = 0; s < stepsPerBar; ++s) {
      const int step = static_cast<int>(bar) * stepsPerBar + s;
      const std::string& token = pattern[static_cast<size_t>(s)];
      if (token == ".") {
        sounding.clear();
        continue;
      }
      if (token == "-") {
        // A hold with nothing sounding is ignored here, unlike in ParseMelody. Notes can be held
        // across a bar line, or past a slash, and keep their old chord.
        for (size_t k : sounding) notes[k].length = timer.At(step + 1) - notes[k].start;
        continue;
      }
      const Chord& c = s < stepsPerBar / 2 ? first : second;
      const int root = PlaceInOctave(c.root, low);
      std::vector<int> pitches;
      if (token == "R") pitches = {root};
      else if (token == "3") pitches = {root + c.intervals[1]};
      else if (token == "5") pitches = {root + c.intervals[2]};
      else if (token == "7") pitches = {root + (c.intervals.size() > 3 ? c.intervals[3] : 12)};
      else if (token == "O") pitches = {root + 12};
      else if (token == "C") {
        // Each tone is placed separately, so the chord may come out inverted: F with low 60 gives
        // 65, 69 and 60.
        for (int iv : c.intervals) pitches.push_back(PlaceInOctave((c.root + iv) % 12, low));
      } else {
        Fail("bad pattern step '" + token + "'", patternPerBar);
      }
      sounding.clear();
      for (int p : pitches) {
        sounding.push_back(notes.size());
        notes.push_back({timer.At(step), timer.At(step + 1) - timer.At(step), static_cast<double>(p), velocity});
      }
    }
  }
  return notes;
}

// Mixes on top of what is already there, so layers can be played in any order.
void Play(Mix& mix, const std::vector<Note>& notes, const Voice& voice, float gain, float pan, float reverb,
          uint32_t seed) {
  for (size_t k = 0; k < notes.size(); ++k) {
    // Each note gets its own seed, so repeated notes do not have identical noise.
    const Mono sound = voice(notes[k], seed + static_cast<uint32_t>(k) * 7919u);
    const size_t offset = Samples(notes[k].start);
    MixInto(mix.dry, sound, offset, gain, pan);
    // The send is taken after the gain but has no pan, so turning a layer down also turns down its
    // reverb.
    if (reverb > 0.0f) MixInto(mix.send, sound, offset, gain * reverb);
  }
}

namespace {

void AddReverb(Mix& mix, double roomSize, double tailSeconds) {
  // Both buffers grow to the longer of the two plus the tail, so one index fits all and the reverb
  // can ring out over silence.
  const size_t frames = std::max(mix.dry.frames(), mix.send.size()) + Samples(tailSeconds);
  mix.dry.l.resize(frames, 0.0f);
  mix.dry.r.resize(frames, 0.0f);
  mix.send.resize(frames, 0.0f);
  // The two reverbs differ only in the last argument, which makes the channels unlike each other
  // and spreads the mono send.
  Reverb left(roomSize, 0.45, 0), right(roomSize, 0.45, 23);
  for (size_t i = 0; i < frames; ++i) {
    mix.dry.l[i] += left.Tick(mix.send[i]);
    mix.dry.r[i] += right.Tick(mix.send[i]);
  }
}

}  // namespace

// The loop must be at least one sample long, because its length is used as a divisor.
Stereo FinishLoop(Mix& mix, double loopSeconds, double roomSize, float peak, float drive) {
  AddReverb(mix, roomSize, 3.0);
  const size_t loop = Samples(loopSeconds);
  Stereo out(loop);
  for (size_t i = 0; i < mix.dry.frames(); ++i) {
    // Sound past the end is added at the start: frame `loop` + 5 lands on frame 5. The ring of the
    // last bar is then heard under the first, so the repeat has no gap.
    out.l[i % loop] += mix.dry.l[i];
    out.r[i % loop] += mix.dry.r[i];
  }
  // Runs after the folding because the overlap can raise the peak.
  Finish(out, peak, drive);
  return out;
}

// Mixes to mono, then removes the offset before fading, so the fade ends at zero and not at a
// constant. The tail is trimmed after Finish because its -45 threshold should apply to the final
// level.
Mono FinishOneShot(Mix& mix, double roomSize, float peak, double tailSeconds) {
  AddReverb(mix, roomSize, tailSeconds);
  Mono out(mix.dry.frames());
  for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (mix.dry.l[i] + mix.dry.r[i]);
  RemoveDc(out);
  FadeEdges(out, 0.0, std::min(0.15, tailSeconds));
  Finish(out, peak);
  TrimTail(out, -45.0f);
  return out;
}

}  // namespace sfx
