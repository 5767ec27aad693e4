// LevelGlobalKeys: the field's settings read from the level-global table by key.
#pragma once

#include <string>
#include <utility>

namespace tarvix::world {

// A key without a row, or a pair whose text is not two decimal numbers joined by "_", is logged once
// per key as an error and reads as 0 (both parts 0 for a pair). Main thread only.
class LevelGlobalKeys {
public:
    LevelGlobalKeys() = delete;

    // The row's integer value.
    static int32_t Integer(const std::string& key);
    // The row's text split on "_" (empty parts dropped), its first two parts as decimal numbers.
    static std::pair<float, float> Pair(const std::string& key);

    // Forgets which keys were logged.
    static void ResetForTests();
};

}  // namespace tarvix::world
