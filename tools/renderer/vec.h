/*
 * Value-type vector arithmetic, interpolation and axis rotations, defined inline so that including
 * the header is enough. One struct serves as point, direction and colour, which is why a
 * componentwise product, used to tint, sits beside Dot and Cross. Nothing here holds state:
 * arguments are copies, and just the compound assignments write to their left operand.
 */
#pragma once
// Small vector and colour maths of the picture renderer.
#include <algorithm>
#include <cmath>

struct V3 {
    float x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(float s, V3 a) { return a * s; }
inline V3 operator*(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline V3 operator/(V3 a, float s) { return a * (1.0f / s); }
inline V3& operator+=(V3& a, V3 b) { return a = a + b; }
inline V3& operator*=(V3& a, float s) { return a = a * s; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Normalize(V3 a) {
    const float l = Length(a);
    // A zero vector has no direction, so it yields +z instead of a division by zero.
    return l > 0 ? a / l : V3{0, 0, 1};
}

// Colours are linear-ish RGB in 0..1; glows may exceed 1 until the final tone curve.
using Color = V3;

inline Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
// t is not clamped; values outside 0..1 extrapolate past a or b.
inline V3 Mix(V3 a, V3 b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float e0, float e1, float v) {
    // The edges must differ, or this divides by zero. Given in falling order they make a falling
    // ramp: with e0 = 1.3 and e1 = 0.6, v = 1.3 gives 0 and v = 0.6 gives 1.
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Luma(Color c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// Rotation about the x axis (pitch) and the z axis (roll), right-handed.
inline V3 RotateX(V3 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
inline V3 RotateY(V3 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
inline V3 RotateZ(V3 v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

constexpr float Pi = 3.14159265358979f;
