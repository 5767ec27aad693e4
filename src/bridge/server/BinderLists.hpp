// BinderLists: the five binder lists that register every exposed class in the main state.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "bridge/binding/BindingAttributes.hpp"

namespace tarvix::bridge {

// A registration function with the script name of the type it registers, for the logs.
struct NamedBinder {
    std::string_view name;
    RegisterFunction reg;
};

// The engine types, by their dotted names under the script table Engine.
struct BindEngine {
    static constexpr LuaBinderAttribute binder{0};
    static std::vector<RegisterFunction> GetBindList();
};

// The engine UI toolkit's types, each also in BindEngine; none exist yet.
struct BindEngineUI {
    static constexpr LuaBinderAttribute binder{1};
    static std::vector<RegisterFunction> GetBindList();
};

// The tween stand-in's types, under the script table Tweening.
struct BindDll {
    static constexpr LuaBinderAttribute binder{2};
    static std::vector<RegisterFunction> GetBindList();
};

// Always empty.
struct BindEngineAds {
    static constexpr LuaBinderAttribute binder{2};
    static std::vector<RegisterFunction> GetBindList();
};

// BindEngine, BindEngineUI, BindDll, BindEngineAds and BindCustom (order 3), as BinderList records.
std::span<const BinderList> binderLists();
// The functions of the list of that name; empty when there is no such list.
std::vector<RegisterFunction> getBindList(std::string_view listName);
// The script name registered by a function of these lists; "?" for any other function.
std::string_view binderName(RegisterFunction function);

}  // namespace tarvix::bridge
