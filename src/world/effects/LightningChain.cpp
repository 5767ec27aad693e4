/*
 * Draws a flickering bolt by midpoint displacement. Start finds or adds the line renderer; each
 * Update rebuilds _linePosList through BuildPoints and the recursive Subdivide, then copies it to
 * the line. Fresh random offsets every frame make the flicker.
 */
#include "world/effects/LightningChain.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(LightningChain, "LightningChain", engine::ScriptBehaviour)

namespace {

core::Vector3 raised(const core::Ref<engine::Transform>& end, float yOffset) {
    // A missing end counts as the world origin, without yOffset.
    if (!engine::EngineObject::IsAlive(end.get())) return core::Vector3::Zero();
    return end->Position() + core::Vector3::Up() * yOffset;
}

}  // namespace

void LightningChain::Start() {
    _linePosList.clear();
    _lineRender = core::Ref<engine::LineRenderer>(GetComponent<engine::LineRenderer>());
    if (!_lineRender) _lineRender = GetGameObject()->AddComponent<engine::LineRenderer>();
    if (material) _lineRender->SetSharedMaterial(material);
}

void LightningChain::Update() {
    // While time is stopped the line keeps the last shape drawn.
    if (engine::Time::TimeScale() == 0 || !engine::EngineObject::IsAlive(_lineRender.get())) return;
    BuildPoints(raised(start, yOffset), raised(target, yOffset), _linePosList);
    _lineRender->SetPositionCount(static_cast<int32_t>(_linePosList.size()));
    for (size_t i = 0; i < _linePosList.size(); ++i)
        _lineRender->SetPosition(static_cast<int32_t>(i), _linePosList[i]);
}

void LightningChain::BuildPoints(const core::Vector3& src, const core::Vector3& dest,
                                 std::vector<core::Vector3>& points) const {
    points.clear();
    Subdivide(src, dest, displacement, 0, points);
    // Each final segment adds only its start, so shared midpoints appear once and the far end is
    // added here.
    points.push_back(dest);
}

void LightningChain::Subdivide(const core::Vector3& src, const core::Vector3& dest, float offset, int depth,
                               std::vector<core::Vector3>& points) const {
    // Written so that a displacement that is not a number stops too, at the depth cap.
    if (offset < 0.125f || offset < detail || depth >= kMaxDepth) {
        points.push_back(src);
        return;
    }
    core::Vector3 mid = (src + dest) / 2;
    mid.x += offset * (engine::Random::Value() - 0.5f);
    mid.y += offset * (engine::Random::Value() - 0.5f);
    mid.z += offset * (engine::Random::Value() - 0.5f);
    const float half = offset / 2;
    // The half nearer src goes first, which keeps the points in order along the line.
    Subdivide(src, mid, half, depth + 1, points);
    Subdivide(mid, dest, half, depth + 1, points);
}

}  // namespace tarvix::world
