// CustomEnumWrappers: each enumeration as a plain table of its named integers.
#include "bridge/binders/CustomEnumWrappers.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "bridge/marshal/TypeTables.hpp"

namespace tarvix::bridge {

namespace {

// The name is a view, not a copy. The tables below pass string literals, which outlive the
// registration.
struct Constant {
    std::string_view name;
    int32_t value;
};

// Every constant becomes a member of the one table fetched first. The final pop removes that
// table, so a registration leaves the Lua stack at its former height.
void regConstants(lua_State* L, std::string_view scriptName, std::initializer_list<Constant> constants) {
    TypeTables::getEnumTable(L, scriptName);
    for (const Constant& constant : constants) TypeTables::addMember(L, constant.value, constant.name);
    lua_pop(L, 1);
}

}  // namespace

// The values are successive powers of two, so they combine as a bit mask: Button and Text together
// are 1 + 4 = 5, which no other combination yields.
void regEComponentType(lua_State* L) {
    regConstants(L, "EComponentType",
                 {{"Button", 1},
                  {"Image", 2},
                  {"Text", 4},
                  {"InputField", 8},
                  {"RectTransform", 16},
                  {"Slider", 32},
                  {"Scrollbar", 64},
                  {"ScrollRect", 128},
                  {"Canvas", 256},
                  {"ContentSizeFitter", 512},
                  {"ToggleGroup", 1024},
                  {"RawImage", 2048},
                  {"Camera", 4096},
                  {"SpriteRenderer", 8192}});
}

// These values count up from 0 and are not bits: 3 is TranslucentOverContent, not Visible combined
// with VisibleOverContent.
void regAndroidStatusBarStates(lua_State* L) {
    regConstants(L, "AndroidStatusBar.States",
                 {{"Unknown", 0},
                  {"Visible", 1},
                  {"VisibleOverContent", 2},
                  {"TranslucentOverContent", 3},
                  {"Hidden", 4}});
}

void regSceneObjStateEx(lua_State* L) {
    regConstants(L, "SceneObjStateEx",
                 {{"None", 0}, {"Stand", 1}, {"Move", 2}, {"Dead", 3}, {"Atk", 4}, {"Hurt", 5}});
}

}  // namespace tarvix::bridge
