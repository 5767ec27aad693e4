// Transform: a scene object's node in the hierarchy, with its placement.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Component.hpp"

namespace tarvix::engine {

// The frame a rotation or translation is given in: the world's axes or the transform's own.
enum class Space { World = 0, Self = 1 };
TARVIX_DECLARE_TYPE(Space);

// Placement is stored local to the parent (position, rotation, scale) and composed on demand; world
// values follow the engine's conventions (left-handed, y up, +z forward, Euler angles in degrees).
class Transform : public Component {
    TARVIX_OBJECT(Transform)

public:
    Transform() = default;

    Transform* Parent() const { return m_parent; }
    // Moves this object under `parent` (null: a root of its scene), last among the siblings. With
    // `worldPositionStays` the world position, rotation and (as far as representable) scale are kept;
    // otherwise the local values are. Parenting to itself or a descendant fails.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    // True when `ancestor` is this transform or above it.
    bool IsChildOf(const Transform* ancestor) const;

    int32_t ChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // Fails with index out of range outside [0, ChildCount()).
    Transform* GetChild(int32_t index) const;
    // Position among the parent's children (or the scene's roots).
    int32_t GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int32_t index);
    // Descendant by a path of child names "a/b/c" (empty segments are skipped); null when none.
    Transform* Find(std::string_view path) const;

    const core::Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const core::Vector3& position) { m_localPosition = position; }
    const core::Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const core::Quaternion& rotation);
    const core::Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const core::Vector3& scale) { m_localScale = scale; }
    core::Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const core::Vector3& degrees);

    core::Vector3 Position() const;
    void SetPosition(const core::Vector3& position);
    core::Quaternion Rotation() const;
    void SetRotation(const core::Quaternion& rotation);
    core::Vector3 EulerAngles() const;
    void SetEulerAngles(const core::Vector3& degrees);
    // World scale along this transform's own axes; exact unless rotated parents scale unevenly.
    core::Vector3 LossyScale() const;

    core::Vector3 Forward() const;
    core::Vector3 Right() const;
    core::Vector3 Up() const;
    // Turn so that the axis points along `direction` (forward keeps up towards world up; up and
    // right take the shortest turn). A zero direction leaves the rotation alone.
    void SetForward(const core::Vector3& direction);
    void SetRight(const core::Vector3& direction);
    void SetUp(const core::Vector3& direction);

    // Local point to world point (scale, rotation and position of every level).
    core::Vector3 TransformPoint(const core::Vector3& point) const;
    core::Vector3 InverseTransformPoint(const core::Vector3& point) const;
    // Local direction to world direction: rotation only.
    core::Vector3 TransformDirection(const core::Vector3& direction) const;
    core::Vector3 InverseTransformDirection(const core::Vector3& direction) const;
    // Local space to world space and back, every level's translation, rotation and scale.
    core::Matrix4x4 LocalToWorldMatrix() const;
    core::Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    // Turns by Euler angles (degrees) about the own axes or the world's.
    void Rotate(const core::Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const core::Vector3& axis, float degrees, Space relativeTo = Space::Self);
    // Turns position and rotation by `degrees` about the world axis through `point`.
    void RotateAround(const core::Vector3& point, const core::Vector3& axis, float degrees);
    // Moves along the own axes (scale not applied) or the world's.
    void Translate(const core::Vector3& offset, Space relativeTo = Space::Self);
    // Turns the forward axis towards a world point, the up axis towards `worldUp`.
    void LookAt(const core::Vector3& worldPosition, const core::Vector3& worldUp = core::Vector3(0, 1, 0));

protected:
    // Takes over `old`'s place: its parent, sibling position, children and local placement (the
    // transform kind of an object changes, as when a RectTransform is added).
    void TakePlaceOf(Transform& old);

private:
    friend class GameObject;

    // Local vector to world vector: scale and rotation of every level, no translation.
    core::Vector3 TransformVector(const core::Vector3& vector) const;
    void DetachFromParent();
    std::vector<Transform*>& SiblingList() const;

    Transform* m_parent = nullptr;                 // null for a scene root
    std::vector<Transform*> m_children;            // in sibling order
    core::Vector3 m_localPosition{0, 0, 0};        // relative to the parent
    core::Quaternion m_localRotation{0, 0, 0, 1};  // relative to the parent
    core::Vector3 m_localScale{1, 1, 1};           // along the own axes
};

}  // namespace tarvix::engine
