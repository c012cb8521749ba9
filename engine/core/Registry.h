// The component registry: type names with factories, field tables and named methods. Data files
// are read through the field tables, subtrees are cloned through them, and scene events and
// delayed calls reach methods by name.
//
// A component declares itself in its class body and registers in its source file:
//   class Door : public engine::Component {
//     FILCH_COMPONENT(Door, engine::Component)
//    public:
//     float speed = 2;
//     void Open();
//   };
//   void Door::Reflect(engine::TypeBuilder<Door>& t) { t.Field("speed", &Door::speed).Method("Open", &Door::Open); }
//   FILCH_REGISTER(Door)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

// Only the name of the JSON type: the reading itself is in FieldJson.cpp, so that every file with
// a component does not parse the JSON library.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Turns member pointers into tables that code can use without knowing the component's type. The
// first TypeOf<T>() call creates the TypeInfo, registers it and runs T::Reflect, where a
// TypeBuilder wraps each member in closures. FieldTraits chooses at compile time how a field is
// read, copied and assigned, and lists and records hand their parts back to it; ArgTraits and
// ToValue convert call arguments and results. The closures cast the Component they get to T
// without a check, so a table may be used only with components of that type or a type derived from
// it.
class GameObject;
class LoadContext;
class CloneContext;
struct TypeInfo;

using TypeGetter = const TypeInfo& (*)();

// One reflected field with its type erased: the closures remember the member pointer, and callers
// deal only in Component, JSON and Value.
struct FieldInfo {
  std::string name;
  // A function rather than a string, because naming a reference calls TypeOf on its target, which
  // must not happen while types are still being built.
  std::function<std::string()> kindName;
  std::function<void(Component*, const nlohmann::json&, LoadContext&)> read;
  std::function<void(const Component*, Component*, const CloneContext&)> copy;
  // Scene events may set fields of these kinds; others answer false.
  std::function<bool(Component*, const Value&)> assign;
  // Reads the field as a value; empty (monostate) for lists, records and events.
  std::function<Value(const Component*)> get;
  // Lists and records also say Int here, for want of a kind of their own, so check assignable
  // before relying on this.
  ArgKind valueKind = ArgKind::Int;
  bool assignable = false;
  // Null for other kinds and for scene object references. It is kept as an uncalled getter so that
  // two component types can refer to each other without endless registration.
  TypeGetter refType = nullptr;  // for component references
};

// args and argTypes run in parallel, one entry per parameter. invoke does not compare the values
// with them: the caller has to pass at least that many values, of matching kinds, beforehand.
struct MethodInfo {
  std::string name;
  std::vector<ArgKind> args;
  std::vector<TypeGetter> argTypes;  // the component type of each Component argument
  // Calls the method; answers its result as a value (monostate for void or unconvertible results).
  std::function<Value(Component*, const std::vector<Value>&)> invoke;
};

struct TypeInfo {
  std::string name;
  // Null only at the root, Component; this ends the walks up the chain.
  const TypeInfo* base = nullptr;
  std::function<Component*()> factory;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // These search the type, then its bases.
  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
  bool IsA(const TypeInfo& other) const;
  // Every field of the type and its bases, bases first. Built once, on first use.
  const std::vector<const FieldInfo*>& AllFields() const;

 private:
  // Points into the fields vectors of this type and its bases, which must stay unchanged once this
  // is built.
  mutable std::vector<const FieldInfo*> allFields_;
  mutable bool allFieldsBuilt_ = false;
};

namespace Registry {
const TypeInfo* Find(std::string_view name);
void Add(TypeInfo* type);
std::vector<const TypeInfo*> All();
}  // namespace Registry

// Declared ahead of its definition because the reference traits below take its address.
template <class T>
const TypeInfo& TypeOf();

// ---- field kinds -------------------------------------------------------------------------------

// Reading and copying one kind of field. Specialised for every kind data files may hold.
template <class T, class Enable = void>
struct FieldTraits;

// Names for an enumeration's members, so data may write "Down" instead of 0.
template <class E>
struct EnumNames {
  // With no names given, data can write the enumeration only as an integer.
  static constexpr std::array<const char*, 0> names{};
};

// A name's position is its value, so the list must follow the enumerators from 0 without gaps:
// with "Up", "Down" the text "Down" reads as 1. Use it at global scope, before anything reads a
// field of that enumeration.
#define FILCH_ENUM_NAMES(Enum, ...)                                                              \
  template <>                                                                                    \
  struct engine::EnumNames<Enum> {                                                               \
    static constexpr auto names = std::to_array<const char*>({__VA_ARGS__});                     \
  };

// Context handed to readers: where in which file we are, the errors so far, and the references
// that can only be resolved once every object of the file exists.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  void Error(const std::string& message);
  bool HasErrors() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

  // Scoped descent into the JSON document, for error pointers.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string_view key);
    Scope(LoadContext& ctx, size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
    // Length of the pointer text on entry, restored on exit.
    size_t size_;
  };

  // A reference written as a path of names from the file's top-level objects; `type` asks for the
  // first component of that type on the named object, null for the object itself.
  struct PendingRef {
    std::string path;
    // Where in the document the reference was written, so that a failure to resolve it can still
    // be reported at that place.
    std::string pointer;
    const TypeInfo* type;
    // Stores the resolved object. It holds the address of the field, so the owner must neither
    // move nor die before it is called.
    std::function<void(Object*)> assign;
  };
  void DeferRef(std::string path, const TypeInfo* type, std::function<void(Object*)> assign);
  std::vector<PendingRef>& pendingRefs() { return pending_; }

 private:
  std::string file_;
  std::string pointer_;
  std::vector<std::string> errors_;
  std::vector<PendingRef> pending_;
};

// Context handed to copiers: references to objects inside the cloned subtree are remapped to
// their copies, references outside it are kept.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  // Receives the id held by the source field and returns the one to store in the copy.
  virtual ObjectId Remap(ObjectId id) const = 0;
};

// The JSON side of the readers below, in FieldJson.cpp (FieldJson.h declares the helpers that
// other JSON readers share).
bool ReadEnumIndex(const nlohmann::json& j, const char* const* names, size_t count, int64_t& out, LoadContext& ctx);
// A reference is a path string or null; `isNull` says which.
bool ReadRefPath(const nlohmann::json& j, std::string& path, bool& isNull, LoadContext& ctx);
// Sizes the list once through `resize`, then reads each element with the pointer inside it.
bool ReadListElements(const nlohmann::json& j, std::string (*kindName)(), LoadContext& ctx,
                      const std::function<void(size_t)>& resize,
                      const std::function<bool(const nlohmann::json&, size_t)>& readOne);
// A list of exactly `count` elements, each read with the pointer inside it; another length fails.
bool ReadFixedListElements(const nlohmann::json& j, std::string (*kindName)(), size_t count, LoadContext& ctx,
                           const std::function<bool(const nlohmann::json&, size_t)>& readOne);
// Reads each member of an object with the pointer inside it; false if any member fails.
bool ReadObjectMembers(const nlohmann::json& j, LoadContext& ctx,
                       const std::function<bool(const std::string&, const nlohmann::json&)>& readMember);

// Ordinary assignment, fit only for kinds that contain no handles; a handle copied this way would
// still point into the source subtree.
template <class T>
struct PlainCopy {
  static void Copy(const T& src, T& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
  static std::string KindName() { return "bool"; }
  static constexpr ArgKind kArg = ArgKind::Bool;
  static bool Read(const nlohmann::json& j, bool& out, LoadContext& ctx);
  static bool Assign(bool& dst, const Value& v) {
    if (auto* p = std::get_if<bool>(&v)) return dst = *p, true;
    return false;
  }
};

template <>
struct FieldTraits<int32_t> : PlainCopy<int32_t> {
  static std::string KindName() { return "int"; }
  static constexpr ArgKind kArg = ArgKind::Int;
  static bool Read(const nlohmann::json& j, int32_t& out, LoadContext& ctx);
  static bool Assign(int32_t& dst, const Value& v) {
    if (auto* p = std::get_if<int32_t>(&v)) return dst = *p, true;
    return false;
  }
};

template <>
struct FieldTraits<float> : PlainCopy<float> {
  static std::string KindName() { return "float"; }
  static constexpr ArgKind kArg = ArgKind::Float;
  static bool Read(const nlohmann::json& j, float& out, LoadContext& ctx);
  static bool Assign(float& dst, const Value& v) {
    if (auto* p = std::get_if<float>(&v)) return dst = *p, true;
    if (auto* p = std::get_if<int32_t>(&v)) return dst = static_cast<float>(*p), true;
    return false;
  }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
  static std::string KindName() { return "string"; }
  static constexpr ArgKind kArg = ArgKind::String;
  static bool Read(const nlohmann::json& j, std::string& out, LoadContext& ctx);
  static bool Assign(std::string& dst, const Value& v) {
    if (auto* p = std::get_if<std::string>(&v)) return dst = *p, true;
    return false;
  }
};

template <>
struct FieldTraits<Vec2> : PlainCopy<Vec2> {
  static std::string KindName() { return "vector2"; }
  static constexpr ArgKind kArg = ArgKind::Vec2;
  static bool Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx);
  static bool Assign(Vec2& dst, const Value& v) {
    if (auto* p = std::get_if<Vec2>(&v)) return dst = *p, true;
    return false;
  }
};

template <>
struct FieldTraits<Vec3> : PlainCopy<Vec3> {
  static std::string KindName() { return "vector3"; }
  static constexpr ArgKind kArg = ArgKind::Vec3;
  static bool Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx);
  static bool Assign(Vec3& dst, const Value& v) {
    if (auto* p = std::get_if<Vec3>(&v)) return dst = *p, true;
    if (auto* p = std::get_if<Vec2>(&v)) return dst = Vec3{*p, dst.z}, true;
    return false;
  }
};

template <>
struct FieldTraits<Color> : PlainCopy<Color> {
  static std::string KindName() { return "color"; }
  static constexpr ArgKind kArg = ArgKind::Color;
  static bool Read(const nlohmann::json& j, Color& out, LoadContext& ctx);
  static bool Assign(Color& dst, const Value& v) {
    if (auto* p = std::get_if<Color>(&v)) return dst = *p, true;
    return false;
  }
};

template <>
struct FieldTraits<AssetPath> : PlainCopy<AssetPath> {
  static std::string KindName() { return "asset path"; }
  static constexpr ArgKind kArg = ArgKind::Asset;
  static bool Read(const nlohmann::json& j, AssetPath& out, LoadContext& ctx);
  static bool Assign(AssetPath& dst, const Value& v) {
    if (auto* p = std::get_if<AssetPath>(&v)) return dst = *p, true;
    // Lets a caller pass plain text where a path is wanted, without building an AssetPath.
    if (auto* p = std::get_if<std::string>(&v)) return dst = AssetPath{*p}, true;
    return false;
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static std::string KindName() { return "enum"; }
  static constexpr ArgKind kArg = ArgKind::Int;
  static bool Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    int64_t v = 0;
    if (!ReadEnumIndex(j, names.data(), names.size(), v, ctx)) return false;
    out = static_cast<E>(v);
    return true;
  }
  static bool Assign(E& dst, const Value& v) {
    if (auto* p = std::get_if<int32_t>(&v)) return dst = static_cast<E>(*p), true;
    return false;
  }
};

// Object and component references.
template <class T>
struct FieldTraits<Handle<T>> {
  static constexpr ArgKind kArg = std::is_same_v<T, GameObject> ? ArgKind::Object : ArgKind::Component;
  static TypeGetter RefType() {
    if constexpr (std::is_same_v<T, GameObject>) return nullptr;
    else return &TypeOf<T>;
  }
  static std::string KindName() {
    if constexpr (std::is_same_v<T, GameObject>) return "reference to a scene object";
    else return "reference to " + TypeOf<T>().name;
  }
  static bool Read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx) {
    std::string path;
    bool isNull = false;
    if (!ReadRefPath(j, path, isNull, ctx)) return false;
    if (isNull) return out = nullptr, true;
    Handle<T>* slot = &out;
    TypeGetter type = RefType();
    ctx.DeferRef(std::move(path), type ? &type() : nullptr,
                 [slot](Object* o) { *slot = Handle<T>(static_cast<T*>(o)); });
    return true;
  }
  static void Copy(const Handle<T>& src, Handle<T>& dst, const CloneContext& cc) {
    dst = Handle<T>::FromId(cc.Remap(src.Id()));
  }
  static bool Assign(Handle<T>& dst, const Value& v) {
    auto* p = std::get_if<RefValue>(&v);
    if (!p) return false;
    dst = Handle<T>::FromId(p->id);
    return true;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr ArgKind kArg = ArgKind::Int;
  static std::string KindName() { return "list of " + FieldTraits<E>::KindName(); }
  static bool Read(const nlohmann::json& j, std::vector<E>& out, LoadContext& ctx) {
    // Sized once: deferred references keep pointing at these elements.
    return ReadListElements(
        j, &KindName, ctx,
        [&out](size_t n) {
          out.clear();
          out.resize(n);
        },
        [&out, &ctx](const nlohmann::json& e, size_t i) { return FieldTraits<E>::Read(e, out[i], ctx); });
  }
  static void Copy(const std::vector<E>& src, std::vector<E>& dst, const CloneContext& cc) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(src[i], dst[i], cc);
  }
  static bool Assign(std::vector<E>&, const Value&) { return false; }
};

// A list whose length the data must match (one entry per mode, say): a file with more or fewer
// fails at load instead of leaving a slot empty.
template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
  static constexpr ArgKind kArg = ArgKind::Int;
  static std::string KindName() { return "list of " + std::to_string(N) + " " + FieldTraits<E>::KindName(); }
  static bool Read(const nlohmann::json& j, std::array<E, N>& out, LoadContext& ctx) {
    return ReadFixedListElements(j, &KindName, N, ctx, [&out, &ctx](const nlohmann::json& e, size_t i) {
      return FieldTraits<E>::Read(e, out[i], ctx);
    });
  }
  static void Copy(const std::array<E, N>& src, std::array<E, N>& dst, const CloneContext& cc) {
    for (size_t i = 0; i < N; ++i) FieldTraits<E>::Copy(src[i], dst[i], cc);
  }
  static bool Assign(std::array<E, N>&, const Value&) { return false; }
};

// Plain records (a row of a table, a wave of a spawner): a struct with a static ReflectRecord.
template <class R>
class RecordBuilder;

// Satisfied by having a ReflectRecord that accepts the builder, which is all it takes for a struct
// to be usable as a field or list element.
template <class R>
concept Record = requires(RecordBuilder<R>& b) { R::ReflectRecord(b); };

template <class R>
struct RecordField {
  std::string name;
  std::function<bool(const nlohmann::json&, R&, LoadContext&)> read;
  std::function<void(const R&, R&, const CloneContext&)> copy;
};

template <class R>
class RecordBuilder {
 public:
  // Pairs the member with the FieldTraits of its type, so a record may hold lists, handles or
  // other records.
  template <class F>
  RecordBuilder& Field(const char* name, F R::*member) {
    fields_.push_back(RecordField<R>{
        name, [member](const nlohmann::json& j, R& r, LoadContext& ctx) { return FieldTraits<F>::Read(j, r.*member, ctx); },
        [member](const R& s, R& d, const CloneContext& cc) { FieldTraits<F>::Copy(s.*member, d.*member, cc); }});
    return *this;
  }
  const std::vector<RecordField<R>>& fields() const { return fields_; }

 private:
  std::vector<RecordField<R>> fields_;
};

template <class R>
const std::vector<RecordField<R>>& RecordFields() {
  // Built on the first call and shared by later reads and copies of R, so ReflectRecord runs once.
  static const std::vector<RecordField<R>> fields = [] {
    RecordBuilder<R> b;
    R::ReflectRecord(b);
    return b.fields();
  }();
  return fields;
}

template <Record R>
struct FieldTraits<R> {
  static constexpr ArgKind kArg = ArgKind::Int;
  static std::string KindName() { return "record"; }
  static bool Read(const nlohmann::json& j, R& out, LoadContext& ctx) {
    const auto& fields = RecordFields<R>();
    return ReadObjectMembers(j, ctx, [&](const std::string& key, const nlohmann::json& value) {
      const RecordField<R>* f = nullptr;
      for (const auto& rf : fields)
        if (rf.name == key) f = &rf;
      if (!f) return ctx.Error("unknown field \"" + key + "\""), false;
      return f->read(value, out, ctx);
    });
  }
  static void Copy(const R& src, R& dst, const CloneContext& cc) {
    for (const auto& f : RecordFields<R>()) f.copy(src, dst, cc);
  }
  static bool Assign(R&, const Value&) { return false; }
};

// ---- methods -----------------------------------------------------------------------------------

template <class A>
struct ArgTraits;

// Each ArgTraits gives the kind a parameter advertises and the conversion from a Value. std::get
// throws std::bad_variant_access on another kind, so arguments have to be checked before the call.
template <> struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool From(const Value& v) { return std::get<bool>(v); }
};
template <> struct ArgTraits<int32_t> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int32_t From(const Value& v) { return std::get<int32_t>(v); }
};
template <> struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float From(const Value& v) {
    // Accepts an int, as assigning a float field does, so a call may pass 1 for 1.0.
    if (auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
    return std::get<float>(v);
  }
};
template <> struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string From(const Value& v) { return std::get<std::string>(v); }
};
template <> struct ArgTraits<Vec2> {
  static constexpr ArgKind kind = ArgKind::Vec2;
  static Vec2 From(const Value& v) { return std::get<Vec2>(v); }
};
template <> struct ArgTraits<Vec3> {
  static constexpr ArgKind kind = ArgKind::Vec3;
  static Vec3 From(const Value& v) { return std::get<Vec3>(v); }
};
template <> struct ArgTraits<Color> {
  static constexpr ArgKind kind = ArgKind::Color;
  static Color From(const Value& v) { return std::get<Color>(v); }
};
template <> struct ArgTraits<AssetPath> {
  static constexpr ArgKind kind = ArgKind::Asset;
  static AssetPath From(const Value& v) { return std::get<AssetPath>(v); }
};
template <class E>
  requires std::is_enum_v<E>
struct ArgTraits<E> {
  static constexpr ArgKind kind = ArgKind::Int;
  static E From(const Value& v) { return static_cast<E>(std::get<int32_t>(v)); }
};
template <class T>
struct ArgTraits<T*> {
  static constexpr ArgKind kind = std::is_same_v<T, GameObject> ? ArgKind::Object : ArgKind::Component;
  static T* From(const Value& v) {
    auto* r = std::get_if<RefValue>(&v);
    // The dynamic cast gives null for an object of another type, and Resolve gives null for a
    // destroyed one, so a method taking a pointer must be ready for null.
    return r ? dynamic_cast<T*>(Object::Resolve(r->id)) : nullptr;
  }
};

// Strips references and const, so a parameter declared const std::string& uses the std::string
// traits.
template <class A>
using ArgOf = ArgTraits<std::remove_cvref_t<A>>;

template <class A>
TypeGetter ArgTypeOf() {
  using D = std::remove_cvref_t<A>;
  // Only component pointers have a type to check; scene objects and plain values answer null. As
  // above, the getter is not called here.
  if constexpr (std::is_pointer_v<D> && !std::is_same_v<std::remove_pointer_t<D>, GameObject>)
    return &TypeOf<std::remove_pointer_t<D>>;
  else
    return nullptr;
}

// ---- values out of fields and results ---------------------------------------------------------------

template <class T>
Value ToValue(const T& v) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int32_t> || std::is_same_v<D, float> ||
                std::is_same_v<D, std::string> || std::is_same_v<D, Vec2> || std::is_same_v<D, Vec3> ||
                std::is_same_v<D, Color> || std::is_same_v<D, AssetPath>) {
    return Value(v);
  } else if constexpr (std::is_enum_v<D>) {
    return Value(static_cast<int32_t>(v));
  } else if constexpr (std::is_same_v<D, double>) {
    return Value(static_cast<float>(v));
  } else if constexpr (requires { v.Id(); }) {
    // Meant for handles. The id is taken without resolving it, so a handle to a destroyed object
    // yields a non-null id that later resolves to nothing.
    return Value(RefValue{v.Id()});
  } else if constexpr (std::is_pointer_v<D>) {
    // Null becomes the null id. The pointee must derive from Object, or this does not compile;
    // returning const char* from a named method is therefore not possible.
    return Value(RefValue{v ? static_cast<const Object*>(v)->Id() : ObjectId{}});
  } else {
    return Value{};
  }
}

// False, with the loader's error, for a number below 0 (or at it when `positive`); in FieldJson.cpp.
bool WithinBound(float v, bool positive, LoadContext& ctx);

// ---- building a type's tables --------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    // The member may be declared in a base of T, since &T::member then has the base as its class;
    // an unrelated class is refused.
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.kindName = [] { return FieldTraits<F>::KindName(); };
    f.read = [member](Component* c, const nlohmann::json& j, LoadContext& ctx) {
      // The result is dropped because any failure has already been recorded in ctx.
      FieldTraits<F>::Read(j, static_cast<T*>(c)->*member, ctx);
    };
    f.copy = [member](const Component* s, Component* d, const CloneContext& cc) {
      FieldTraits<F>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, cc);
    };
    f.assign = [member](Component* c, const Value& v) { return FieldTraits<F>::Assign(static_cast<T*>(c)->*member, v); };
    f.get = [member](const Component* c) -> Value { return ToValue(static_cast<const T*>(c)->*member); };
    f.valueKind = FieldTraits<F>::kArg;
    // Matches the kinds whose Assign can succeed; for lists and records it would always return
    // false.
    f.assignable = !IsList<F>::value && !Record<F>;
    if constexpr (IsHandle<F>::value) f.refType = FieldTraits<F>::RefType();
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A number that reaches physics or drawing: a file's value below the bound (or at it, for
  // Positive) is the loader's error, and the field keeps what it had.
  enum class Bound { NonNegative, Positive };
  template <class C>
  TypeBuilder& Field(const char* name, float C::*member, Bound bound) {
    Field(name, member);
    FieldInfo& f = info_.fields.back();
    f.read = [member, bound](Component* c, const nlohmann::json& j, LoadContext& ctx) {
      float& v = static_cast<T*>(c)->*member;
      const float before = v;
      FieldTraits<float>::Read(j, v, ctx);
      if (!WithinBound(v, bound == Bound::Positive, ctx)) v = before;
    };
    return *this;
  }

  template <class C, class R, class... A>
  TypeBuilder& Method(const char* name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(sizeof...(A) <= 6, "named methods take at most six arguments");
    MethodInfo m;
    m.name = name;
    m.args = {ArgOf<A>::kind...};
    m.argTypes = {ArgTypeOf<A>()...};
    m.invoke = [fn](Component* c, const std::vector<Value>& args) -> Value {
      // A void result cannot be passed to ToValue, so it needs a branch of its own.
      if constexpr (std::is_void_v<R>) {
        CallWith(static_cast<T*>(c), fn, args, std::index_sequence_for<A...>{});
        return Value{};
      } else {
        return ToValue(CallWith(static_cast<T*>(c), fn, args, std::index_sequence_for<A...>{}));
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class F> struct IsList : std::false_type {};
  template <class E> struct IsList<std::vector<E>> : std::true_type {};
  template <class F> struct IsHandle : std::false_type {};
  template <class E> struct IsHandle<Handle<E>> : std::true_type {};

  // The index pack runs beside the parameter pack: for (int32_t, float) it expands to
  // From(args[0]), From(args[1]). Surplus values are ignored.
  template <class C, class R, class... A, size_t... I>
  static R CallWith(T* self, R (C::*fn)(A...), const std::vector<Value>& args, std::index_sequence<I...>) {
    return (self->*fn)(ArgOf<A>::From(args[I])...);
  }

  TypeInfo& info_;
};

template <class T>
struct TypeOfInit {
  static TypeInfo* Make() {
    auto* info = new TypeInfo;  // lives for the whole run, like the type itself
    info->name = T::kTypeName;
    // Component is the root of the chain: it has no Base, no factory and no Reflect. For other
    // types this call completes the base's tables before the derived ones are begun.
    if constexpr (!std::is_same_v<T, Component>) {
      info->base = &TypeOf<typename T::Base>();
      // For an abstract type new T() would not compile, so the factory stays empty, and callers
      // must test it before calling.
      if constexpr (!std::is_abstract_v<T>) {
        const TypeInfo* self = info;
        info->factory = [self]() -> Component* {
          Component* c = new T();
          // Set after construction, so a constructor cannot rely on this; a component made with
          // plain new does not get it from here either.
          c->type_ = self;
          return c;
        };
      }
    }
    Registry::Add(info);
    if constexpr (!std::is_same_v<T, Component>) {
      TypeBuilder<T> builder(*info);
      T::Reflect(builder);
    }
    return info;
  }
};

template <class T>
const TypeInfo& TypeOf() {
  // The static makes registration happen once, however many files ask for it. Calling TypeOf<T>()
  // from within T::Reflect would re-enter this initialisation, which is undefined behaviour; that
  // is why the tables store getters.
  static TypeInfo* info = TypeOfInit<T>::Make();
  return *info;
}

}  // namespace engine

// Ends in a private section, so the class has to write public: again before its own public
// members. kTypeName is the Type argument exactly as written, and becomes the name used in the
// registry.
#define FILCH_COMPONENT(Type, BaseType)                  \
 public:                                                 \
  using Base = BaseType;                                 \
  static constexpr const char* kTypeName = #Type;        \
  static void Reflect(::engine::TypeBuilder<Type>& t);   \
                                                         \
 private:

// Two steps are needed because ## pastes its operands unexpanded; the outer macro lets __LINE__
// turn into a number first.
#define FILCH_CONCAT_INNER(a, b) a##b
#define FILCH_CONCAT(a, b) FILCH_CONCAT_INNER(a, b)
// The initialiser calls TypeOf for its side effect while static objects are being set up, and the
// comma supplies the bool. The number in the name lets one source file register several types,
// each on its own line.
#define FILCH_REGISTER(Type) \
  [[maybe_unused]] static const bool FILCH_CONCAT(filch_registered_, __LINE__) = (::engine::TypeOf<Type>(), true);
