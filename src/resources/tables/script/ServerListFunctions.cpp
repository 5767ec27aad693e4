// ServerListFunctions: GetGroupServers, the server-list document as script tables.
#include <pugixml.hpp>

#include "resources/tables/DataManager.hpp"
#include "resources/tables/script/TableScripting.hpp"

namespace tarvix::resources {

namespace {

// Pushes a table of the node's attributes (name -> text).
void PushAttributes(lua_State* L, const pugi::xml_node& node) {
    lua_newtable(L);
    for (const pugi::xml_attribute& attr : node.attributes()) {
        lua_pushstring(L, attr.value());
        lua_setfield(L, -2, attr.name());
    }
}

}  // namespace

// Builds an array of groups, each a table of its attributes plus "servers", an array of attribute
// tables. Without a document or a "Servers" root it returns no values.
int GetGroupServers(lua_State* L) {
    const pugi::xml_document* doc = DataManager::ServerListXml();
    const pugi::xml_node root = doc ? doc->child("Servers") : pugi::xml_node();
    if (!root) return 0;
    lua_newtable(L);
    int groups = 0;
    for (const pugi::xml_node& group : root.children("Group")) {
        PushAttributes(L, group);
        lua_newtable(L);
        int servers = 0;
        for (const pugi::xml_node& server : group.children()) {
            // Text and comment nodes are skipped before the counter moves, so the array has no
            // gaps.
            if (server.type() != pugi::node_element) continue;
            PushAttributes(L, server);
            lua_rawseti(L, -2, ++servers);
        }
        // Set after the attributes, so it replaces a group attribute that is also named "servers".
        lua_setfield(L, -2, "servers");
        lua_rawseti(L, -2, ++groups);
    }
    return 1;
}

}  // namespace tarvix::resources
