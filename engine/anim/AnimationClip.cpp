/*
 * Turns a clip's JSON into curves and timed events, and samples those curves at run time. Loading
 * runs one ClipReader over the document; it keeps going after a mistake so that one pass reports
 * as many as it can, and any error makes the result null. Slopes for smooth curves are worked out
 * once, when a curve's keys are complete, and Evaluate only reads them. Evaluate also relies on
 * the reader having kept key times in ascending order.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- sampling ------------------------------------------------------------------------------------

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Outside the keys the end values hold. These two exits also leave `time` strictly between the
  // first and last key, so the search below finds neither begin() nor end() and `next - 1` exists.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The segment that holds `time`; after a jump (equal times) the later key leads.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float h = b.time - a.time;
  if (h <= 0) return b.value;
  float s = (time - a.time) / h;
  switch (interpolation) {
    case Interpolation::Step: return a.value;
    case Interpolation::Linear: return a.value + (b.value - a.value) * s;
    case Interpolation::Smooth: {
      float s2 = s * s;
      float s3 = s2 * s;
      // Cubic Hermite blend. The slopes are per unit of time while `s` runs from 0 to 1, hence the
      // factor `h`. With flat slopes from 0 to 10, `s` = 0.25 gives 1.5625, where linear would
      // give 2.5.
      return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * h * a.slope + (-2 * s3 + 3 * s2) * b.value +
             (s3 - s2) * h * b.slope;
    }
  }
  return a.value;
}

// Call this after the keys and the interpolation are set, and again if either changes. The first
// and last key keep slope 0, so a smooth curve starts and ends flat.
void AnimationCurve::PrepareSlopes() {
  for (auto& k : keys) k.slope = 0;
  if (interpolation != Interpolation::Smooth) return;
  // Monotone cubic: at a turning point (or next to a jump) the curve is flat; elsewhere the slope
  // is a weighted harmonic mean of the two neighbouring secants, which never overshoots a key.
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    float h0 = keys[i].time - keys[i - 1].time;
    float h1 = keys[i + 1].time - keys[i].time;
    if (h0 <= 0 || h1 <= 0) continue;
    float d0 = (keys[i].value - keys[i - 1].value) / h0;
    float d1 = (keys[i + 1].value - keys[i].value) / h1;
    // Opposite signs mean a turning point, and a zero secant a level stretch. Leaving here also
    // keeps the divisions below away from zero.
    if (d0 * d1 <= 0) continue;
    float w0 = 2 * h1 + h0;
    float w1 = h1 + 2 * h0;
    // The shorter segment's secant weighs more. Keys (0, 0), (1, 1), (2, 4) have secants 1 and 3
    // and both weights 3, so the middle slope is 6 / (3 + 1) = 1.5, below the plain average of 2.
    keys[i].slope = (w0 + w1) / (w0 / d0 + w1 / d1);
  }
}

// Maps elapsed time to a time inside the clip. With length 2, t = 4.5 becomes 0.5 when looping and
// stays at 2 otherwise; a looping clip at exactly 4 is back at 0. A length of 0 skips fmod, which
// would give NaN.
double AnimationClip::LocalTime(double t) const {
  if (t <= 0) return 0;
  if (loop && length > 0) return std::fmod(t, static_cast<double>(length));
  return std::min(t, static_cast<double>(length));
}

// ---- reading -------------------------------------------------------------------------------------

namespace {

using animjson::OnlyKeys;
using animjson::ReadNumber;

// Maps a property name in the file to the curve or curves it drives. With one component `second`
// merely repeats `first`, and no second curve is stored.
struct PropertyName {
  const char* name;
  CurveProperty first;
  CurveProperty second;
  int components;  // 1 for a number, 2 for an [x, y] pair
};

constexpr PropertyName kProperties[] = {
    {"position.x", CurveProperty::PositionX, CurveProperty::PositionX, 1},
    {"position.y", CurveProperty::PositionY, CurveProperty::PositionY, 1},
    {"scale.x", CurveProperty::ScaleX, CurveProperty::ScaleX, 1},
    {"scale.y", CurveProperty::ScaleY, CurveProperty::ScaleY, 1},
    {"rotation", CurveProperty::Rotation, CurveProperty::Rotation, 1},
    {"alpha", CurveProperty::Alpha, CurveProperty::Alpha, 1},
    {"position", CurveProperty::PositionX, CurveProperty::PositionY, 2},
    {"scale", CurveProperty::ScaleX, CurveProperty::ScaleY, 2},
};

// Serves one document. The length has to be read before the curves and events, because Time checks
// each of their times against it.
class ClipReader {
 public:
  ClipReader(LoadContext& ctx, AnimationClip& clip) : ctx_(ctx), clip_(clip) {}

  void Read(const nlohmann::json& doc) {
    if (!doc.is_object()) return ctx_.Error("expected a clip object, found " + JsonKind(doc));
    // "about" is accepted but not read, so a file can carry a note.
    OnlyKeys(doc, {"about", "length", "loop", "curves", "events"}, ctx_);
    if (doc.contains("length")) {
      LoadContext::Scope s(ctx_, "length");
      if (ReadNumber(doc["length"], clip_.length, ctx_)) {
        // A refused length leaves hasLength_ false, so the times that follow are not reported
        // against it as well.
        if (clip_.length < 0) ctx_.Error("the length must not be negative");
        else hasLength_ = true;
      }
    }
    if (doc.contains("loop")) {
      LoadContext::Scope s(ctx_, "loop");
      animjson::ReadBool(doc["loop"], clip_.loop, ctx_);
    }
    if (doc.contains("curves")) {
      LoadContext::Scope s(ctx_, "curves");
      const auto& curves = doc["curves"];
      if (!curves.is_array()) {
        ctx_.Error("expected a list of curves, found " + JsonKind(curves));
      } else {
        for (size_t i = 0; i < curves.size(); ++i) {
          LoadContext::Scope si(ctx_, i);
          Curve(curves[i]);
        }
      }
    }
    if (doc.contains("events")) {
      LoadContext::Scope s(ctx_, "events");
      const auto& events = doc["events"];
      if (!events.is_array()) {
        ctx_.Error("expected a list of events, found " + JsonKind(events));
      } else {
        for (size_t i = 0; i < events.size(); ++i) {
          LoadContext::Scope si(ctx_, i);
          Event(events[i]);
        }
      }
    }
    // Events count as well as keys: with keys up to 0.8 and an event at 1.2, the clip is 1.2 long.
    if (!hasLength_) clip_.length = lastTime_;
    if (clip_.loop && clip_.length <= 0) {
      LoadContext::Scope s(ctx_, "loop");
      ctx_.Error("a looping clip needs a length above 0");
    }
    // The file may list events in any order. The stable sort keeps events with equal times in file
    // order.
    std::stable_sort(clip_.events.begin(), clip_.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }

 private:
  // A time inside the clip: not negative, not past an explicit length.
  bool Time(const nlohmann::json& j, float& out) {
    if (!ReadNumber(j, out, ctx_)) return false;
    if (out < 0) return ctx_.Error("a time must not be negative"), false;
    if (hasLength_ && out > clip_.length + 1e-6f) {
      return ctx_.Error("time " + Num(out) + " lies past the clip's length " + Num(clip_.length)), false;
    }
    lastTime_ = std::max(lastTime_, out);
    return true;
  }

  // Shortens a number for messages. to_string gives six decimals, so 1.5 goes from "1.500000" to
  // "1.5", and 10 from "10.000000" to "10." and then "10"; the point stops the zeros of the whole
  // part from being stripped.
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  // Reads one curve entry. An [x, y] property is split into two curves with the same path,
  // interpolation and key times, so sampling only ever deals with single numbers.
  void Curve(const nlohmann::json& j) {
    if (!j.is_object()) return ctx_.Error("expected a curve object, found " + JsonKind(j));
    OnlyKeys(j, {"path", "property", "interpolation", "keys"}, ctx_);
    ClipCurve first;
    if (j.contains("path")) {
      LoadContext::Scope s(ctx_, "path");
      animjson::ReadString(j["path"], first.path, ctx_);
    }
    const PropertyName* prop = nullptr;
    if (!j.contains("property")) {
      ctx_.Error("a curve needs a \"property\"");
    } else {
      LoadContext::Scope s(ctx_, "property");
      std::string name;
      if (animjson::ReadString(j["property"], name, ctx_)) {
        for (const auto& p : kProperties)
          if (name == p.name) prop = &p;
        if (!prop) {
          std::string known;
          for (const auto& p : kProperties) known += (known.empty() ? "" : ", ") + std::string(p.name);
          ctx_.Error("unknown property \"" + name + "\" (known: " + known + ")");
        }
      }
    }
    if (j.contains("interpolation")) {
      LoadContext::Scope s(ctx_, "interpolation");
      std::string name;
      if (animjson::ReadString(j["interpolation"], name, ctx_)) {
        if (name == "linear") first.curve.interpolation = Interpolation::Linear;
        else if (name == "smooth") first.curve.interpolation = Interpolation::Smooth;
        else if (name == "step") first.curve.interpolation = Interpolation::Step;
        else ctx_.Error("unknown interpolation \"" + name + "\" (known: linear, smooth, step)");
      }
    }
    if (!j.contains("keys")) return ctx_.Error("a curve needs \"keys\"");
    // The property's error is already reported, and without it the shape of the key values is
    // unknown.
    if (!prop) return;
    // Copied once path and interpolation are read and before any key is, so both halves share
    // those settings.
    ClipCurve second = first;
    first.property = prop->first;
    second.property = prop->second;

    LoadContext::Scope s(ctx_, "keys");
    const auto& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) {
      return ctx_.Error("expected a non-empty list of [time, value] keys, found " + JsonKind(keys));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      LoadContext::Scope si(ctx_, i);
      const auto& k = keys[i];
      if (!k.is_array() || k.size() != 2) {
        ctx_.Error("expected a key [time, value], found " + JsonKind(k));
        // Skipping only this key lets later ones be checked too; the reported error already dooms
        // the clip.
        continue;
      }
      Keyframe a, b;
      {
        // The inner braces close this scope before the one for index 1 opens, so an error in the
        // value is not placed beneath the time.
        LoadContext::Scope st(ctx_, size_t{0});
        if (!Time(k[0], a.time)) continue;
        // Equal times are allowed and make a jump. Going backwards would break the binary search
        // in Evaluate.
        if (!first.curve.keys.empty() && a.time < first.curve.keys.back().time) {
          ctx_.Error("key times must not go backwards");
          continue;
        }
      }
      b.time = a.time;
      LoadContext::Scope sv(ctx_, size_t{1});
      const auto& v = k[1];
      if (prop->components == 1) {
        if (!ReadNumber(v, a.value, ctx_)) continue;
      } else if (v.is_number() && prop->first == CurveProperty::ScaleX) {
        // Only "scale" gets here: a lone number scales both axes, so [0, 2] means x = 2 and y = 2.
        // A "position" key must be a pair.
        if (!ReadNumber(v, a.value, ctx_)) continue;
        b.value = a.value;
      } else {
        float xy[2] = {0, 0};
        if (!ReadFloats(v, xy, 2, 2, ctx_, "[x, y]")) continue;
        a.value = xy[0];
        b.value = xy[1];
      }
      // Both lists grow together, after every check that can skip a key, so their times stay
      // matched.
      first.curve.keys.push_back(a);
      second.curve.keys.push_back(b);
    }
    first.curve.PrepareSlopes();
    clip_.curves.push_back(std::move(first));
    if (prop->components == 2) {
      second.curve.PrepareSlopes();
      clip_.curves.push_back(std::move(second));
    }
  }

  // Reads one event and stores it only if all its parts are valid. `ok` gathers failures without
  // returning, so a bad time does not hide a bad call.
  void Event(const nlohmann::json& j) {
    if (!j.is_object()) return ctx_.Error("expected an event object, found " + JsonKind(j));
    OnlyKeys(j, {"time", "call", "arg"}, ctx_);
    ClipEvent e;
    bool ok = true;
    if (!j.contains("time")) {
      ctx_.Error("an event needs a \"time\"");
      ok = false;
    } else {
      LoadContext::Scope s(ctx_, "time");
      ok = Time(j["time"], e.time) && ok;
    }
    std::string call;
    if (!j.contains("call")) {
      ctx_.Error("an event needs a \"call\" (\"Method\" or \"Type.Method\")");
      ok = false;
    } else {
      LoadContext::Scope s(ctx_, "call");
      if (animjson::ReadString(j["call"], call, ctx_)) {
        // Splits at the first dot. "A.B.C" gives type "A" and method "B.C", which the check for a
        // second dot then refuses. Without a dot typeName stays empty.
        size_t dot = call.find('.');
        if (dot == std::string::npos) {
          e.method = call;
        } else {
          e.typeName = call.substr(0, dot);
          e.method = call.substr(dot + 1);
          // Only the type is looked up here; whether it has such a method is not checked.
          if (!Registry::Find(e.typeName)) {
            ctx_.Error("unknown component type \"" + e.typeName + "\"");
            ok = false;
          }
        }
        if (e.method.empty() || e.method.find('.') != std::string::npos) {
          ctx_.Error("expected \"Method\" or \"Type.Method\", found \"" + call + "\"");
          ok = false;
        }
      } else {
        ok = false;
      }
    }
    if (j.contains("arg")) {
      LoadContext::Scope s(ctx_, "arg");
      const auto& a = j["arg"];
      if (a.is_boolean()) {
        e.arg = a.get<bool>();
      } else if (a.is_number_integer()) {
        int32_t v = 0;
        // The read stands left of `&& ok` so that it runs, and reports, even when an earlier part
        // has failed.
        ok = FieldTraits<int32_t>::Read(a, v, ctx_) && ok;
        e.arg = v;
      } else if (a.is_number()) {
        float v = 0;
        ok = ReadNumber(a, v, ctx_) && ok;
        e.arg = v;
      } else if (a.is_string()) {
        e.arg = a.get<std::string>();
      } else {
        ctx_.Error("an event argument is a bool, an int, a float or a string, found " + JsonKind(a));
        ok = false;
      }
    }
    if (ok) clip_.events.push_back(std::move(e));
  }

  LoadContext& ctx_;
  AnimationClip& clip_;
  // True only once a valid explicit length has been read.
  bool hasLength_ = false;
  // The latest time accepted so far, used as the length when the file gives none.
  float lastTime_ = 0;
};

}  // namespace

// `file` only names the clip and its messages; nothing is opened here. Errors are appended, so one
// list can serve several clips.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, const std::string& file,
                                                       std::vector<std::string>& errors) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = file;
  LoadContext ctx(file);
  ClipReader(ctx, *clip).Read(doc);
  if (ctx.HasErrors()) {
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return nullptr;
  }
  return clip;
}

// `path` is what gets opened, while `displayName` is what messages and the clip's name show.
std::shared_ptr<AnimationClip> AnimationClip::ReadFile(const std::string& path, const std::string& displayName,
                                                       std::vector<std::string>& errors) {
  nlohmann::json doc;
  std::string error;
  if (!SceneLoader::ReadJsonFile(path, displayName, doc, error)) {
    errors.push_back(error);
    return nullptr;
  }
  return FromJson(doc, displayName, errors);
}

}  // namespace engine
