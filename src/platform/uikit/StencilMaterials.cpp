/*
 * Hands out shared copies of materials that carry their own stencil state. Add searches one
 * process-wide list for a matching entry or makes one, and Remove finds the entry by its copy and
 * erases it once no references are left.
 */
#include "platform/uikit/StencilMaterials.hpp"

#include <algorithm>
#include <vector>

namespace tarvix::uikit {

namespace {
struct Entry {
    core::Ref<engine::Material> base;    // the material copied
    engine::StencilState stencil;        // the values of the copy
    core::Ref<engine::Material> shared;  // the copy
    int references = 0;                  // outstanding Adds
};

std::vector<Entry>& Entries() {
    // Never deleted, so the list stays usable while other static objects are destroyed at exit.
    static auto* entries = new std::vector<Entry>();  // main thread only
    return *entries;
}
}  // namespace

engine::Material* StencilMaterials::Add(engine::Material* base, const engine::StencilState& stencil) {
    if (!base) return nullptr;
    std::vector<Entry>& entries = Entries();
    auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        // An entry whose copy is no longer alive does not match, so a fresh copy is made.
        return entry.base.get() == base && entry.stencil == stencil &&
               engine::EngineObject::IsAlive(entry.shared.get());
    });
    if (found == entries.end()) {
        auto copy = core::MakeRef<engine::Material>(*base);
        copy->SetStencil(stencil);
        entries.push_back({core::Ref<engine::Material>(base), stencil, copy, 0});
        // push_back may have moved the entries, which makes the old iterator invalid.
        found = entries.end() - 1;
    }
    ++found->references;
    return found->shared.get();
}

void StencilMaterials::Remove(engine::Material* material) {
    std::vector<Entry>& entries = Entries();
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const Entry& entry) { return entry.shared.get() == material; });
    if (found == entries.end() || --found->references > 0) return;
    found->shared->Unload();
    entries.erase(found);
}

int StencilMaterials::Count() { return static_cast<int>(Entries().size()); }

}  // namespace tarvix::uikit
