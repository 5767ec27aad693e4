// StoreByName: sets the value of a name in a map keyed by strings, making the key only for a new name.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tarvix::engine::detail {

// `map` is keyed by std::string with a transparent comparison.
template <class Map, class Value>
void StoreByName(Map& map, std::string_view name, Value&& value) {
    auto found = map.find(name);
    if (found == map.end()) {
        map.emplace(std::string(name), std::forward<Value>(value));
    } else {
        found->second = std::forward<Value>(value);
    }
}

}  // namespace tarvix::engine::detail
