// DelegateMap: keyed combined delegates, as the event bus and the key listeners keep them.
#pragma once

#include <map>

#include "platform/core/Delegate.hpp"

namespace tarvix::shell {

// A stored combination is never changed in place, so a firing that took it keeps its entries.
template <class Key, class D>
void CombineInto(std::map<Key, core::Ref<D>>& map, const Key& key, const core::Ref<D>& handler) {
    if (!handler) return;
    auto found = map.find(key);
    if (found == map.end()) {
        map.emplace(key, handler);
        return;
    }
    auto combined = core::MakeRef<D>();
    combined->Combine(*found->second);
    combined->Combine(*handler);
    found->second = std::move(combined);
}

// Takes out the last occurrence of `handler`; drops the key once nothing is left.
template <class Key, class D>
void RemoveFrom(std::map<Key, core::Ref<D>>& map, const Key& key, const core::Ref<D>& handler) {
    auto found = map.find(key);
    if (found == map.end() || !handler) return;
    auto remaining = core::MakeRef<D>();
    remaining->Combine(*found->second);
    remaining->Remove(*handler);
    if (remaining->Count() == 0)
        map.erase(found);
    else
        found->second = std::move(remaining);
}

}  // namespace tarvix::shell
