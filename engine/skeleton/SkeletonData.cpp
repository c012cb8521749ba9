/*
 * Turns a skeleton's JSON document into SkeletonData, samples its keyed timelines, and keeps one
 * result per file for later callers. Load goes from the cache to the JSON reader to
 * ParseSkeletonData, and ReadDocument then reads bones, slots, skins and animations in that order,
 * because later parts refer to bones and slots by name and store their indices. Problems are
 * gathered in a LoadContext whose nested scopes follow the reader's place in the document, so one
 * pass can report several. A document with an error yields null, not partly filled data.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/core/FieldJson.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace engine {

// Stepped holds 0 until t reaches 1, so the earlier key's value stays until the next key's time.
// Smooth eases at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
float ApplyCurve(CurveKind curve, float t) {
  t = Clamp01(t);
  switch (curve) {
    case CurveKind::Stepped: return t >= 1 ? 1.0f : 0.0f;
    case CurveKind::Smooth: return t * t * (3 - 2 * t);
    case CurveKind::Linear: break;
  }
  return t;
}

// Outside the keyed range the nearest end key is held; nothing is extrapolated. With linear keys a
// = 10 at time 0 and a = 30 at time 2, time 0.5 gives t = 0.25 and a = 15. The keys must be in
// time order, which ReadKeys enforces.
Vec2 SampleKeys(const std::vector<BoneKey>& keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return {keys.front().a, keys.front().b};
  if (time >= keys.back().time) return {keys.back().a, keys.back().b};
  // The first key after `time`; keys are few per timeline, so a binary search is plenty.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const BoneKey& k) { return t < k.time; });
  // The two early returns leave `time` strictly between the first and last key, so `next` is
  // neither begin() nor end() and both dereferences are valid. Drop either return and one of them
  // could step outside the list.
  const BoneKey& k1 = *next;
  const BoneKey& k0 = *(next - 1);
  float span = k1.time - k0.time;
  // The curve of the earlier key shapes the stretch up to the next one; the last key's curve is
  // not used. Where two inner keys share a time, upper_bound passes both, so sampling at that time
  // starts from the second and the value jumps there.
  float t = span > 0 ? ApplyCurve(k0.curve, (time - k0.time) / span) : 1.0f;
  return {Lerp(k0.a, k1.a, t), Lerp(k0.b, k1.b, t)};
}

// The key pairs the slot index with the attachment name, so different slots can use the same name
// for different images. The result points into the map and lives no longer than the skin.
const AttachmentData* SkinData::Find(int slot, const std::string& attachment) const {
  auto it = attachments.find({slot, attachment});
  return it == attachments.end() ? nullptr : &it->second;
}

// Returns the index that parents, slots and timelines store, so the order of bones must not change
// once others refer to them. ReadDocument also calls this while the list is still growing, and
// then it finds only the bones read so far.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer refers to an element of `skins`, so it holds only while that list is unchanged and
// the SkeletonData is alive.
const SkinData* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& s : skins)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

namespace {

using nlohmann::json;

// Reads the keys of an object, each optional with a default; unknown keys are errors, so a typo
// in a data file is caught rather than silently ignored.
class ObjectReader {
 public:
  // Each unknown key is reported, not just the first. Either kind of failure clears ok_, which
  // turns the getters below into no-ops, so callers can read all their fields in a row and test
  // ok() once at the end.
  ObjectReader(const json& j, LoadContext& ctx, std::initializer_list<const char*> known) : j_(j), ctx_(ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object, found " + JsonKind(j));
      ok_ = false;
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
      if (!found) {
        LoadContext::Scope s(ctx, it.key());
        ctx.Error("unknown key \"" + it.key() + "\"");
        ok_ = false;
      }
    }
  }
  bool ok() const { return ok_; }
  // Testing ok_ first also protects the lookups: indexing a const json by key needs an object that
  // holds the key. It means too that after one bad value the remaining fields of the same object
  // are skipped without further errors.
  bool Has(const char* key) const { return ok_ && j_.contains(key); }

  // An absent key leaves `out` as it was, so the caller's initial value is the default. Whole
  // numbers such as 3 pass as well as 3.5.
  void Float(const char* key, float& out) {
    if (!Has(key)) return;
    LoadContext::Scope s(ctx_, key);
    const json& v = j_[key];
    if (!v.is_number()) return Fail("expected a number, found " + JsonKind(v));
    if (!JsonGet(v, out)) return Fail("number out of range for a float");
  }
  void Int(const char* key, int32_t& out) {
    if (!Has(key)) return;
    LoadContext::Scope s(ctx_, key);
    const json& v = j_[key];
    // A number written with a fraction part is refused even when it is whole: 2 passes, 2.0 does
    // not.
    if (!v.is_number_integer()) return Fail("expected an integer, found " + JsonKind(v));
    if (!JsonGet(v, out)) return Fail("integer out of range");
  }
  void String(const char* key, std::string& out) {
    if (!Has(key)) return;
    LoadContext::Scope s(ctx_, key);
    const json& v = j_[key];
    // An explicit null counts as an empty string, so a bone with "parent": null is read like one
    // without a parent.
    if (v.is_null()) return out.clear();
    if (!v.is_string()) return Fail("expected a string, found " + JsonKind(v));
    out = v.get<std::string>();
  }
  // Tests ok_ directly instead of calling Has, because here an absent key has to be an error and
  // not a default.
  void RequiredString(const char* key, std::string& out) {
    if (!ok_) return;
    if (!j_.contains(key) || !j_[key].is_string() || j_[key].get<std::string>().empty()) {
      LoadContext::Scope s(ctx_, key);
      return Fail("expected a non-empty string");
    }
    out = j_[key].get<std::string>();
  }
  void Colour(const char* key, Color& out) {
    if (!Has(key)) return;
    LoadContext::Scope s(ctx_, key);
    // ReadColor is handed the context for its own messages, so only the flag is cleared here;
    // calling Fail would add a second error for the same value.
    if (!ReadColor(j_[key], out, ctx_)) ok_ = false;
  }
  void Pair(const char* key, Vec2& out) {
    if (!Has(key)) return;
    LoadContext::Scope s(ctx_, key);
    // Read into a temporary so that a failed read leaves `out` untouched.
    float v[2] = {0, 0};
    if (!ReadFloats(j_[key], v, 2, 2, ctx_, "[x, y]")) return void(ok_ = false);
    out = {v[0], v[1]};
  }
  // Public so that callers can add checks across fields, such as ranges or duplicates, and still
  // have the single ok() tell the whole result.
  void Fail(const std::string& message) {
    ctx_.Error(message);
    ok_ = false;
  }

 private:
  // Held by reference: the JSON value and the context must outlive the reader.
  const json& j_;
  LoadContext& ctx_;
  bool ok_ = true;
};

bool ReadCurve(const json& j, CurveKind& out, LoadContext& ctx) {
  LoadContext::Scope s(ctx, "curve");
  if (j.is_string()) {
    std::string c = j.get<std::string>();
    // The comma expression stores the curve and then returns true. On failure `out` keeps its
    // earlier value.
    if (c == "linear") return out = CurveKind::Linear, true;
    if (c == "stepped") return out = CurveKind::Stepped, true;
    if (c == "smooth") return out = CurveKind::Smooth, true;
  }
  ctx.Error("expected \"linear\", \"stepped\" or \"smooth\", found " + j.dump());
  return false;
}

// Goes on after a bad key so that one pass reports the faults of the whole list. Bad keys are
// stored too, so `out` is meaningful only when this returns true; it then holds at least one key,
// which lets ReadAnimation call back() on it.
bool ReadKeys(const json& j, TimelineKind kind, std::vector<BoneKey>& out, LoadContext& ctx) {
  if (!j.is_array() || j.empty()) return ctx.Error("expected a non-empty list of keys"), false;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    BoneKey k;
    // A scale axis that is left out means unscaled, not zero: {"time": 1, "x": 2} reads as (2, 1).
    // For the other kinds a missing axis keeps the BoneKey default.
    if (kind == TimelineKind::Scale) k.a = k.b = 1;
    ObjectReader r(j[i], ctx, {"time", "value", "x", "y", "curve"});
    r.Float("time", k.time);
    if (kind == TimelineKind::Rotate) {
      r.Float("value", k.a);
    } else {
      r.Float("x", k.a);
      r.Float("y", k.b);
    }
    bool keyOk = r.ok();
    if (keyOk && j[i].contains("curve")) keyOk = ReadCurve(j[i]["curve"], k.curve, ctx);
    if (keyOk && k.time < 0) {
      LoadContext::Scope t(ctx, "time");
      ctx.Error("a key time cannot be negative");
      keyOk = false;
    }
    // Equal times are allowed, which is how a sudden jump is written: 0, 1, 1, 2 passes while 0,
    // 2, 1 fails. The binary search in SampleKeys relies on this order.
    if (keyOk && !out.empty() && k.time < out.back().time) {
      LoadContext::Scope t(ctx, "time");
      ctx.Error("keys must be in time order");
      keyOk = false;
    }
    ok = ok && keyOk;
    out.push_back(k);
  }
  return ok;
}

// Needs data.bones to be complete, since timelines store bone indices. A faulty bone, timeline or
// event is left out and reading goes on; the false result then makes the caller drop the whole
// document.
bool ReadAnimation(const std::string& name, const json& j, SkeletonData& data, AnimationData& anim, LoadContext& ctx) {
  anim.name = name;
  ObjectReader r(j, ctx, {"duration", "bones", "events"});
  float duration = -1;
  r.Float("duration", duration);
  bool ok = r.ok();
  float lastKey = 0;
  if (ok && j.contains("bones")) {
    LoadContext::Scope sb(ctx, "bones");
    const json& bones = j["bones"];
    if (!bones.is_object()) {
      ctx.Error("expected an object of bone names, found " + JsonKind(bones));
      ok = false;
    } else {
      for (auto it = bones.begin(); it != bones.end(); ++it) {
        LoadContext::Scope sn(ctx, it.key());
        int bone = data.FindBone(it.key());
        if (bone < 0) {
          ctx.Error("unknown bone \"" + it.key() + "\"");
          ok = false;
          continue;
        }
        ObjectReader tr(it.value(), ctx, {"rotate", "translate", "scale"});
        if (!tr.ok()) {
          ok = false;
          continue;
        }
        static constexpr std::pair<const char*, TimelineKind> kinds[] = {
            {"rotate", TimelineKind::Rotate}, {"translate", TimelineKind::Translate}, {"scale", TimelineKind::Scale}};
        for (auto [key, kind] : kinds) {
          if (!it.value().contains(key)) continue;
          LoadContext::Scope sk(ctx, key);
          BoneTimeline tl;
          tl.bone = bone;
          tl.kind = kind;
          if (!ReadKeys(it.value()[key], kind, tl.keys, ctx)) {
            ok = false;
            continue;
          }
          // The keys are in time order, so the last one is the latest of its timeline.
          lastKey = std::max(lastKey, tl.keys.back().time);
          anim.timelines.push_back(std::move(tl));
        }
      }
    }
  }
  if (ok && j.contains("events")) {
    LoadContext::Scope se(ctx, "events");
    const json& events = j["events"];
    if (!events.is_array()) {
      ctx.Error("expected a list of events, found " + JsonKind(events));
      ok = false;
    } else {
      for (size_t i = 0; i < events.size(); ++i) {
        LoadContext::Scope si(ctx, i);
        EventKey e;
        ObjectReader er(events[i], ctx, {"time", "name", "int", "float", "string"});
        er.Float("time", e.time);
        er.RequiredString("name", e.name);
        er.Int("int", e.intValue);
        er.Float("float", e.floatValue);
        er.String("string", e.stringValue);
        if (!er.ok()) {
          ok = false;
          continue;
        }
        if (e.time < 0) {
          er.Fail("an event time cannot be negative");
          ok = false;
          continue;
        }
        lastKey = std::max(lastKey, e.time);
        anim.events.push_back(std::move(e));
      }
      // Unlike bone keys, events may be written in any order and are sorted here. The sort is
      // stable, so events with the same time keep their order in the file.
      std::stable_sort(anim.events.begin(), anim.events.end(),
                       [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    }
  }
  // A negative value stands for "no duration given", and the animation then ends at its latest key
  // or event: keys up to 1.2 and an event at 1.5 give 1.5. An explicit 0 is kept, and a given
  // duration may be shorter than the last key.
  anim.duration = duration >= 0 ? duration : lastKey;
  return ok;
}

// Needs data.slots to be complete, since attachments are stored under slot indices. A bad slot or
// attachment is skipped after its error, so the rest of the skin is still checked.
bool ReadSkin(const std::string& name, const json& j, const SkeletonData& data, SkinData& skin, LoadContext& ctx) {
  skin.name = name;
  if (!j.is_object()) return ctx.Error("expected an object of slot names, found " + JsonKind(j)), false;
  bool ok = true;
  for (auto slotIt = j.begin(); slotIt != j.end(); ++slotIt) {
    LoadContext::Scope ss(ctx, slotIt.key());
    int slot = data.FindSlot(slotIt.key());
    if (slot < 0) {
      ctx.Error("unknown slot \"" + slotIt.key() + "\"");
      ok = false;
      continue;
    }
    if (!slotIt.value().is_object()) {
      ctx.Error("expected an object of attachments, found " + JsonKind(slotIt.value()));
      ok = false;
      continue;
    }
    for (auto attIt = slotIt.value().begin(); attIt != slotIt.value().end(); ++attIt) {
      LoadContext::Scope sa(ctx, attIt.key());
      AttachmentData a;
      a.name = attIt.key();
      ObjectReader r(attIt.value(), ctx,
                     {"image", "x", "y", "rotation", "width", "height", "scaleX", "scaleY", "pivot"});
      r.RequiredString("image", a.image);
      r.Float("x", a.x);
      r.Float("y", a.y);
      r.Float("rotation", a.rotation);
      r.Float("width", a.width);
      r.Float("height", a.height);
      r.Float("scaleX", a.scaleX);
      r.Float("scaleY", a.scaleY);
      r.Pair("pivot", a.pivot);
      if (r.ok() && (a.width <= 0 || a.height <= 0)) r.Fail("an attachment needs a positive width and height");
      // r.ok() has to come first: it guarantees a non-empty image, without which front() would be
      // undefined. The ".." test looks at the plain text, so a name like "art/a..b.png" is refused
      // as well.
      if (r.ok() && (a.image.find("..") != std::string::npos || a.image.front() == '/'))
        r.Fail("the image must be a path inside the assets folder");
      if (!r.ok()) {
        ok = false;
        continue;
      }
      // std::move only casts; the key takes its copy of a.name before the assignment empties `a`.
      skin.attachments[{slot, a.name}] = std::move(a);
    }
  }
  return ok;
}

// Faults in bones or slots end the reading at once, because later parts would only add misleading
// "unknown" errors. Faults in the settings, skins and animations are collected in `ok` and reading
// continues.
bool ReadDocument(const json& doc, SkeletonData& data, LoadContext& ctx) {
  ObjectReader top(doc, ctx, {"skeleton", "bones", "slots", "skins", "animations"});
  if (!top.ok()) return false;
  bool ok = true;

  if (doc.contains("skeleton")) {
    LoadContext::Scope s(ctx, "skeleton");
    ObjectReader r(doc["skeleton"], ctx, {"pixelsPerUnit", "defaultMix"});
    r.Float("pixelsPerUnit", data.pixelsPerUnit);
    r.Float("defaultMix", data.defaultMix);
    if (r.ok() && data.pixelsPerUnit <= 0) r.Fail("pixelsPerUnit must be positive");
    if (r.ok() && data.defaultMix < 0) r.Fail("defaultMix cannot be negative");
    ok = r.ok() && ok;
  }

  {
    LoadContext::Scope s(ctx, "bones");
    const json* bones = doc.contains("bones") ? &doc["bones"] : nullptr;
    if (!bones || !bones->is_array() || bones->empty()) {
      ctx.Error("expected a non-empty list of bones");
      return false;
    }
    for (size_t i = 0; i < bones->size(); ++i) {
      LoadContext::Scope si(ctx, i);
      BoneData b;
      std::string parent;
      ObjectReader r((*bones)[i], ctx, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
      r.RequiredString("name", b.name);
      r.String("parent", parent);
      r.Float("x", b.x);
      r.Float("y", b.y);
      r.Float("rotation", b.rotation);
      r.Float("scaleX", b.scaleX);
      r.Float("scaleY", b.scaleY);
      r.Float("length", b.length);
      if (r.ok() && data.FindBone(b.name) >= 0) r.Fail("a second bone named \"" + b.name + "\"");
      if (r.ok() && !parent.empty()) {
        // Only bones already stored can be found, so a parent's index is always lower than its
        // child's: with root, arm, hand, the hand gets parent 1. This rules out cycles and lets
        // one forward pass over the bones meet each parent before its children.
        b.parent = data.FindBone(parent);
        if (b.parent < 0) {
          LoadContext::Scope sp(ctx, "parent");
          r.Fail("unknown bone \"" + parent + "\" (a parent must come before its children)");
        }
      }
      // The first bone cannot name a parent either, as the list is still empty then. So bone 0 is
      // the one root and every other bone descends from it.
      if (r.ok() && parent.empty() && i > 0) r.Fail("only the first bone may have no parent");
      if (!r.ok()) return false;  // later bones and every slot refer to these by name
      data.bones.push_back(std::move(b));
    }
  }

  if (doc.contains("slots")) {
    LoadContext::Scope s(ctx, "slots");
    const json& slots = doc["slots"];
    if (!slots.is_array()) {
      ctx.Error("expected a list of slots, found " + JsonKind(slots));
      return false;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      LoadContext::Scope si(ctx, i);
      SlotData sd;
      std::string bone;
      ObjectReader r(slots[i], ctx, {"name", "bone", "attachment", "color"});
      r.RequiredString("name", sd.name);
      r.RequiredString("bone", bone);
      r.String("attachment", sd.attachment);
      r.Colour("color", sd.color);
      if (r.ok()) {
        sd.bone = data.FindBone(bone);
        if (sd.bone < 0) {
          LoadContext::Scope sb(ctx, "bone");
          r.Fail("unknown bone \"" + bone + "\"");
        }
      }
      if (r.ok() && data.FindSlot(sd.name) >= 0) r.Fail("a second slot named \"" + sd.name + "\"");
      if (!r.ok()) return false;
      data.slots.push_back(std::move(sd));
    }
  }

  if (doc.contains("skins")) {
    LoadContext::Scope s(ctx, "skins");
    const json& skins = doc["skins"];
    if (!skins.is_object()) {
      ctx.Error("expected an object of skin names, found " + JsonKind(skins));
      ok = false;
    } else {
      for (auto it = skins.begin(); it != skins.end(); ++it) {
        LoadContext::Scope sn(ctx, it.key());
        SkinData skin;
        // ReadSkin stands on the left of && so that it runs even after an earlier skin failed; the
        // other way round, the later skins would go unchecked.
        ok = ReadSkin(it.key(), it.value(), data, skin, ctx) && ok;
        data.skins.push_back(std::move(skin));
      }
      // A JSON object is walked in key order, not file order, so "default" can land anywhere. The
      // rotation brings it to the front and keeps the others in order: blue, default, red becomes
      // default, blue, red. With no "default" skin the list stays as it is.
      auto def = std::find_if(data.skins.begin(), data.skins.end(), [](const SkinData& k) { return k.name == "default"; });
      if (def != data.skins.end()) std::rotate(data.skins.begin(), def, def + 1);
    }
  }

  if (doc.contains("animations")) {
    LoadContext::Scope s(ctx, "animations");
    const json& anims = doc["animations"];
    if (!anims.is_object()) {
      ctx.Error("expected an object of animation names, found " + JsonKind(anims));
      ok = false;
    } else {
      for (auto it = anims.begin(); it != anims.end(); ++it) {
        LoadContext::Scope sn(ctx, it.key());
        AnimationData anim;
        ok = ReadAnimation(it.key(), it.value(), data, anim, ctx) && ok;
        data.animations.push_back(std::move(anim));
      }
    }
  }
  return ok;
}

}  // namespace

// Messages are appended to `errors`, and what the caller already had there is kept. The data
// becomes const on return, so the indices and pointers into it stay valid for those who share it.
std::shared_ptr<const SkeletonData> ParseSkeletonData(const nlohmann::json& document, const std::string& file,
                                                      std::vector<std::string>& errors) {
  auto data = std::make_shared<SkeletonData>();
  data->file = file;
  LoadContext ctx(file);
  bool ok = ReadDocument(document, *data, ctx);
  if (!ok || ctx.HasErrors()) {
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    // Makes sure that a null result never comes with an empty error list.
    if (errors.empty()) errors.push_back(file + ": /: unreadable skeleton");
    return nullptr;
  }
  return data;
}

namespace SkeletonDataCache {
namespace {
std::mutex g_mutex;
// Built on first use, so a Load during static initialization elsewhere still finds a constructed
// map. Callers must hold g_mutex for as long as they use the reference or an iterator into it.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Entries() {
  static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> entries;
  return entries;
}
}  // namespace

// The lock is released while the file is read and parsed, so a slow load does not hold up others.
// Two threads that miss together may both parse the file; the later one replaces the entry, and
// each still holds a complete result. The key includes the assets folder, so equal paths under
// different folders stay apart.
std::shared_ptr<const SkeletonData> Load(const std::string& assetsDir, const std::string& assetPath) {
  const std::string full = assetsDir + "/" + assetPath;
  {
    std::lock_guard lock(g_mutex);
    auto it = Entries().find(full);
    // The stored pointer may be null, which is a remembered failure: the caller gets null again
    // without a new read or log line.
    if (it != Entries().end()) return it->second;
  }
  std::shared_ptr<const SkeletonData> data;
  nlohmann::json doc;
  std::string error;
  if (assetPath.empty() || assetPath.find("..") != std::string::npos) {
    Log::Error(assetPath + ": /: not a skeleton path inside the assets folder");
  } else if (!SceneLoader::ReadJsonFile(full, assetPath, doc, error)) {
    Log::Error(error);
  } else {
    std::vector<std::string> errors;
    data = ParseSkeletonData(doc, assetPath, errors);
    for (const auto& e : errors) Log::Error(e);
  }
  std::lock_guard lock(g_mutex);
  Entries()[full] = data;  // a failure too: one report per file, not one per frame
  return data;
}

// Data still held through a shared_ptr survives this. Failures are forgotten too, so the next Load
// of such a file reads it again and can succeed or log anew.
void Clear() {
  std::lock_guard lock(g_mutex);
  Entries().clear();
}
}  // namespace SkeletonDataCache

}  // namespace engine
