/*
 * Turns a view's name bindings into a Lua table. GetUINameBind checks its argument and creates the
 * outer table, and FillBindings adds an inner table for each entry under the entry's name. A
 * standard exception on the way restores the stack height and gives the script no result.
 */
#include "ui/components/NameBindTable.hpp"

#include <exception>

#include "bridge/marshal/TarvixObject.hpp"
#include "platform/engine/Transform.hpp"
#include "ui/components/UINameBind.hpp"

namespace tarvix::ui {

namespace {

// Fills the table at the top of the stack.
void FillBindings(lua_State* L, const UINameBind& binds) {
    // Without a list the script still receives a table, but an empty one.
    if (!binds.list) return;
    for (int32_t i = 0; i < binds.list->Count(); ++i) {
        const core::Ref<UIData>& entry = (*binds.list)[i];
        if (!entry) continue;
        lua_pushlstring(L, entry->name.data(), entry->name.size());
        lua_createtable(L, 4, 0);
        lua_pushinteger(L, static_cast<lua_Integer>(entry->_comType));
        lua_rawseti(L, -2, 1);
        if (engine::Component* component = entry->ComponentObj.get();
            engine::EngineObject::IsAlive(component)) {
            bridge::TarvixObject::pushObject(L, component);
            lua_rawseti(L, -2, 2);
            bridge::TarvixObject::pushObject(L, component->GetGameObject());
            lua_rawseti(L, -2, 3);
            bridge::TarvixObject::pushObject(L, component->GetTransform());
            lua_rawseti(L, -2, 4);
        }
        // The stack holds the outer table, the name and the inner table. This pops the last two,
        // which leaves the outer table on top for the next entry and for the return.
        lua_rawset(L, -3);
    }
}

}  // namespace

int GetUINameBind(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return 0;
    auto* object = dynamic_cast<engine::GameObject*>(bridge::TarvixObject::checkObj(L, 1));
    if (!engine::EngineObject::IsAlive(object)) return 0;
    auto* binds = object->GetComponent<UINameBind>();
    if (!engine::EngineObject::IsAlive(binds)) return 0;
    const int top = lua_gettop(L);
    try {
        lua_newtable(L);
        FillBindings(L, *binds);
        return 1;
    } catch (const std::exception&) {  // a failure while building answers nothing
        lua_settop(L, top);
        return 0;
    }
}

}  // namespace tarvix::ui
