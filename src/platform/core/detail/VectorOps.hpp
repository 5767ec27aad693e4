// VectorOps: the component-wise arithmetic shared by the vector and colour value types.
#pragma once

#include <cmath>
#include <cstddef>

namespace tarvix::core::detail {

// CRTP base: V lists its float members in `static constexpr float V::* kComponents[N]`.
template <class V, size_t N>
struct VectorOps {
    friend V operator+(V a, const V& b) {
        for (auto c : V::kComponents) a.*c += b.*c;
        return a;
    }
    friend V operator-(V a, const V& b) {
        for (auto c : V::kComponents) a.*c -= b.*c;
        return a;
    }
    friend V operator-(V a) {
        for (auto c : V::kComponents) a.*c = -(a.*c);
        return a;
    }
    friend V operator*(V a, float s) {
        for (auto c : V::kComponents) a.*c *= s;
        return a;
    }
    friend V operator*(float s, V a) { return a * s; }
    friend V operator/(V a, float s) {
        for (auto c : V::kComponents) a.*c /= s;
        return a;
    }
    V& operator+=(const V& b) { return Self() = Self() + b; }
    V& operator-=(const V& b) { return Self() = Self() - b; }
    V& operator*=(float s) { return Self() = Self() * s; }
    V& operator/=(float s) { return Self() = Self() / s; }

    static float Dot(const V& a, const V& b) {
        float sum = 0;
        for (auto c : V::kComponents) sum += a.*c * b.*c;
        return sum;
    }
    // Component-wise product.
    static V Scale(V a, const V& b) {
        for (auto c : V::kComponents) a.*c *= b.*c;
        return a;
    }
    // Interpolation with t clamped to [0, 1].
    static V Lerp(const V& a, const V& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static float Distance(const V& a, const V& b) { return (a - b).Magnitude(); }

    float SqrMagnitude() const { return Dot(Self(), Self()); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or all zero when too short to scale.
    V Normalized() const {
        float length = Magnitude();
        return length > 1e-5f ? Self() / length : V{};
    }

    // Equal when the squared distance is below 1e-10.
    friend bool operator==(const V& a, const V& b) { return (a - b).SqrMagnitude() < 1e-10f; }

private:
    V& Self() { return static_cast<V&>(*this); }
    const V& Self() const { return static_cast<const V&>(*this); }
};

}  // namespace tarvix::core::detail
