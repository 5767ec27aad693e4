/*
 * Copies the world positions of two transforms into a line renderer each frame; if either end is
 * missing or destroyed, the line keeps its last points.
 */
#include "world/effects/LineLinker.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(LineLinker, "LineLinker", engine::ScriptBehaviour)

void LineLinker::Awake() { m_line = core::Ref<engine::LineRenderer>(GetComponent<engine::LineRenderer>()); }

void LineLinker::Update() {
    using engine::EngineObject;
    if (!EngineObject::IsAlive(from.get()) || !EngineObject::IsAlive(to.get())) return;
    m_ps = {from->Position(), to->Position()};
    if (EngineObject::IsAlive(m_line.get())) m_line->SetPositions({m_ps.begin(), m_ps.end()});
}

}  // namespace tarvix::world
