// Containers: the sparse integer-keyed container, the load callback signatures and small records.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/core/Enumerable.hpp"
#include "platform/engine/Input.hpp"

namespace tarvix::shell {

// Count is one more than the highest index ever set, not the number of entries.
template <class T>
class DictionaryContainer {
public:
    void Set(uint32_t index, T data) {
        dicDatas.insert_or_assign(index, std::move(data));
        if (static_cast<int64_t>(index) > maxIndex) maxIndex = static_cast<int64_t>(index);
    }
    std::optional<T> Get(uint32_t index) const {
        auto found = dicDatas.find(index);
        if (found == dicDatas.end()) return std::nullopt;
        return found->second;
    }
    int64_t Count() const { return maxIndex + 1; }
    void Clear() { dicDatas.clear(); }

private:
    std::map<uint32_t, T> dicDatas;  // stored values by index
    int64_t maxIndex = -1;           // highest index ever set
};

// Callback signatures of the resource loads.
struct Actions {
    template <class T>
    using BoolAction = std::function<bool(T)>;
    template <class T>
    using IEnumeratorAction = std::function<core::Ref<core::IEnumerator>(T)>;
};

struct CommonValue {
    static constexpr float CommonDiff = 0.01f;  // float tolerance
};

// One touch sample.
struct TouchData {
    engine::Touch touch;    // the engine's touch record
    int64_t timeStamp = 0;  // when it was taken
};

}  // namespace tarvix::shell
