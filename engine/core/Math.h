// Small value types shared by the engine and the game: vectors, colours, a 2D affine matrix.
#pragma once

#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison with no tolerance: results of different arithmetic may differ in their last
  // bits.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing; {3, 4}
  // gives {0.6, 0.8}.
  Vec2 Normalized() const { float l = Length(); return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{}; }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // The z part of the 3D cross product: positive when b lies counter-clockwise from a with y up,
  // so (1, 0) and (0, 1) give 1.
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // `t` is not clamped: 1.5 goes half the distance past b.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 passes wherever a Vec3 is expected, with z at 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const { float l = Length(); return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Steps along the straight line and lands exactly on `to` once it is within maxDelta, so
  // repeated calls end there without overshooting. From the origin towards (10, 0, 0) by 3 gives
  // (3, 0, 0). The second test keeps the division below away from a zero length when maxDelta is
  // negative.
  static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float l = d.Length();
    if (l <= maxDelta || l < 1e-6f) return to;
    return from + d / l * maxDelta;
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// Column-major 2D affine transform: [a c tx; b d ty].
struct Affine2 {
  // The defaults are the identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales first, then turns, then moves. With t (5, 0), 90 degrees and s (2, 1), the point (1, 0)
  // becomes (2, 0), then (0, 2), then (5, 2), up to rounding.
  static Affine2 Trs(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad;
    // Most objects are not turned; cos and sin of (signed) zero are exactly 1 and that zero.
    float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? r : std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The product applies `o` first and this one second, so a parent goes on the left of its child;
  // swapping them changes the result.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves the translation out, for directions and offsets rather than positions.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 Inverse() const {
    float det = a * d - b * c;
    // A matrix flattened by a zero scale has no inverse; the caller gets the identity, with no
    // sign of failure.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is undone after the linear part, so it must pass through the inverted one:
    // scale 2 with tx 6 inverts to scale 0.5 with tx -3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // The angle of the transformed x axis, within -180 to 180. Trs with scale (-1, 1) and no turn
  // therefore reads back as half a turn here and as (1, -1) from Scale; together they still
  // describe the same matrix.
  float RotationDegrees() const { return std::atan2(b, a) * kRad2Deg; }
  Vec2 Scale() const {
    float sx = std::sqrt(a * a + b * b);
    float sy = std::sqrt(c * c + d * d);
    if (a * d - b * c < 0) sy = -sy;  // a mirrored frame keeps its flip on the y axis
    return {sx, sy};
  }
};

// Written out rather than std::clamp: this header is in nearly every file, <algorithm> is not cheap.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Returns the target itself once it is within maxDelta: 0 towards 10 by 3 gives 3, and 9 towards
// 10 by 3 gives 10.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
