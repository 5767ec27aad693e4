// Curve: a value over time given by keys with tangents, as scene data carries it.
#pragma once

#include <vector>

#include "platform/core/Type.hpp"

namespace tarvix::core {

// One key: the value at a time and the slopes (value per time) arriving and leaving.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    // Keys in any order; sorted by time, a later key at an equal time replaces the earlier one.
    explicit Curve(std::vector<CurveKey> keys);
    // A straight line from (time0, value0) to (time1, value1).
    static Curve Linear(float time0, float value0, float time1, float value1);

    const std::vector<CurveKey>& Keys() const { return m_keys; }
    // Inserts in time order, replacing a key at the same time; returns its index.
    int AddKey(const CurveKey& key);

    // Cubic Hermite between the neighbouring keys; before the first key and after the last the end
    // values hold; 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<CurveKey> m_keys;  // ascending time
};

TARVIX_DECLARE_TYPE(Curve);

}  // namespace tarvix::core
