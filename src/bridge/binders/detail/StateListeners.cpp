#include "bridge/binders/detail/StateListeners.hpp"

#include <new>
#include <utility>
#include <vector>

namespace tarvix::bridge::detail {

namespace {

// Registry key of the userdata that holds the state's removals.
constexpr const char* kRemovalsKey = "TarvixStateListeners";

struct Removal {
    const core::Object* listener;  // identity of the listener that was added
    std::function<void()> remove;  // takes it out of its event
};

// The registry userdata; its finalizer, run when the state closes, takes out what is left. The flag
// outlives the list, so an addition by a later finalizer of the same close is taken out at once.
struct RemovalsBox {
    std::vector<Removal> removals;  // in order of addition
    bool closed = false;            // set by the finalizer, after the list is destroyed
};

int runRemovals(lua_State* L) {
    auto* box = static_cast<RemovalsBox*>(lua_touserdata(L, 1));
    if (box == nullptr || box->closed) return 0;
    std::vector<Removal> removals = std::move(box->removals);
    box->removals.~vector();
    box->closed = true;
    for (const Removal& removal : removals) removal.remove();
    return 0;
}

RemovalsBox* findBox(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kRemovalsKey);
    auto* box = static_cast<RemovalsBox*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return box;
}

RemovalsBox& makeBox(lua_State* L) {
    auto* made = new (lua_newuserdata(L, sizeof(RemovalsBox))) RemovalsBox();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &runRemovals);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kRemovalsKey);
    return *made;
}

}  // namespace

void removeOnClose(lua_State* L, const core::Object& listener, std::function<void()> remove) {
    RemovalsBox* found = findBox(L);
    if (found && found->closed) {
        remove();
        return;
    }
    (found ? *found : makeBox(L)).removals.push_back({&listener, std::move(remove)});
}

void forgetRemoval(lua_State* L, const core::Object& listener) {
    RemovalsBox* found = findBox(L);
    if (found == nullptr || found->closed) return;
    std::vector<Removal>& removals = found->removals;
    for (auto at = removals.rbegin(); at != removals.rend(); ++at)
        if (at->listener == &listener) {
            removals.erase(std::next(at).base());
            return;
        }
}

}  // namespace tarvix::bridge::detail
