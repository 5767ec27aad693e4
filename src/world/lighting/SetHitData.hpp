// SetHitData: publishes its object's position as one of five hit points.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Every frame while enabled: the global vector named prop_names[index] = (world position, radius);
// disabling sets it to zero. An index outside 0 to 4 publishes nothing. Main thread only.
class SetHitData final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SetHitData)

public:
    static constexpr std::array<const char*, 5> prop_names = {"_HitData0", "_HitData1", "_HitData2",
                                                              "_HitData3", "_HitData4"};

    SetHitData() = default;

    float radius = 1;
    int32_t index = 0;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The name `index` selects, or null.
    const char* PropertyName() const;
};

}  // namespace tarvix::world
