/*
 * A plain colour value with named constants and channel-by-channel arithmetic. The operators treat
 * alpha like the other channels and don't clamp, so sums and differences can leave the 0–1 range.
 */
#pragma once
#include <glm/vec4.hpp>

// Linear float RGBA, each channel normally in [0, 1].
struct Color {
    // The default is opaque black, not the transparent black of clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // 0–255 channels, as colour pickers give them.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Alpha scales too: white() * 0.5f is a half-transparent grey.
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Two opaque colours subtract to alpha 0: white() - black() is (1, 1, 1, 0).
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Exact float comparison, so colours reached by different sums may differ by a rounding step.
    bool operator==(const Color&) const = default;
    glm::vec4 vec() const { return {r, g, b, a}; }
};
