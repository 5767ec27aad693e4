// The level-global rows of a sample field: check distances, corridor, speeds and scroll.
#pragma once

#include <cstdint>
#include <string>

#include "resources/tables/DataManager.hpp"

namespace tarvix::world::testing {

// Sets (or replaces) a row of the level-global table.
inline void setLevelGlobalRow(const std::string& name, int32_t integer, const std::string& text = {}) {
    auto& rows = resources::DataManager::globalDataProvider().dicLevelGlobalInfo;
    rows[name] = resources::GlobalInfo{.Name = name, .IntegerValue = integer, .StringValue = text};
}

// Every key the field reads: heroes check 12 units ahead, monsters 15; a corridor of 3 each side;
// the camera scrolls 5 units a second and halts within 8 of a live monster.
inline void setSampleFieldRows() {
    struct Row {
        const char* name;
        int32_t integer;
        const char* text;
    };
    static constexpr Row kRows[] = {
        {"monsterMoveCheckHeroDistance", 15, ""},
        {"heroMoveCheckMonsterDistance", 12, ""},
        {"heroMoveLeftDistance", 3, ""},
        {"heroMoveRightDistance", 3, ""},
        {"heroMoveUpdateDistance", 0, "4_6"},
        {"heroMoveUpdatePathTime", 0, "2_3"},
        {"heroMoveForwardDistance", 6, ""},
        {"heroMoveBackDistance", 6, ""},
        {"heroMoveTopMostSpeed", 0, "6_1"},
        {"heroMoveBotMostSpeed", 0, "7_2"},
        {"heroMoveUpdateSpeedSpace", 0, "4_6"},
        {"heroMoveUpdateSpeedDuration", 0, "2_4"},
        {"cameraMoveSpeed", 5, ""},
        {"monsterMoveUpdateSpeedSpace", 0, "3_4"},
        {"cameraAttackDistance", 8, ""},
    };
    for (const Row& row : kRows) setLevelGlobalRow(row.name, row.integer, row.text);
}

}  // namespace tarvix::world::testing
