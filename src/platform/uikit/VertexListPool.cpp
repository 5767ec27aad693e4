/*
 * Keeps returned vertex lists on a stack: the list given back last goes out first, and an empty
 * stack yields a new list without storage.
 */
#include "platform/uikit/VertexListPool.hpp"

namespace tarvix::uikit {

namespace {
std::vector<std::vector<MeshVertex>>& IdleLists() {
    // Never destroyed, so a list can still come back while statics are torn down at exit.
    static auto* lists = new std::vector<std::vector<MeshVertex>>();  // main thread only
    return *lists;
}
}  // namespace

std::vector<MeshVertex> VertexListPool::Take() {
    std::vector<std::vector<MeshVertex>>& idle = IdleLists();
    if (idle.empty()) return {};
    std::vector<MeshVertex> list = std::move(idle.back());
    idle.pop_back();
    return list;
}

void VertexListPool::Return(std::vector<MeshVertex> list) {
    list.clear();
    IdleLists().push_back(std::move(list));
}

int VertexListPool::Idle() { return static_cast<int>(IdleLists().size()); }

}  // namespace tarvix::uikit
