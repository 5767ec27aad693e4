/*
 * Maintains the scene hierarchy and derives world placement from local values by walking the
 * parent links. Nothing is cached, so a change to a parent shows in its descendants at the next
 * query, and world setters convert back to local values through the parent. A link is stored
 * twice, as m_parent and as an entry in the parent's children or the scene's roots, and the
 * methods that relink must update both sides. SiblingList picks the list from m_parent, so it has
 * to be asked before that pointer changes.
 */
#include "platform/engine/Transform.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(Space, "Engine.Space", {"World", 0}, {"Self", 1})
namespace {

using core::Quaternion;
using core::Vector3;

// Component-wise division; a zero divisor gives zero instead of infinity.
Vector3 DivideBy(const Vector3& v, const Vector3& scale) {
    // A zero scale has flattened the axis and its coordinate cannot be recovered; 0 keeps
    // infinities and NaN out of the stored placement.
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vector3(divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z));
}

}  // namespace

TARVIX_DEFINE_ENGINE_TYPE(Transform, "Engine.Transform", Component)

std::vector<Transform*>& Transform::SiblingList() const {
    // A root needs a game object that is in a scene, as both pointers are followed unchecked;
    // callers test this first.
    return m_parent ? m_parent->m_children : GetGameObject()->GetScene()->m_roots;
}

// Leaves the transform in no sibling list, so a caller that keeps it in the hierarchy must add it
// to one.
void Transform::DetachFromParent() {
    GameObject* object = GetGameObject();
    if (!m_parent && !(object && object->GetScene())) return;
    std::erase(SiblingList(), this);
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* object = GetGameObject();
    // Setting the present parent again changes nothing, not even the sibling order.
    if (!object || object->IsDestroyed() || parent == m_parent) return;
    if (parent && (parent->IsDestroyed() || !parent->GetGameObject())) {
        throw core::Exception(core::ExceptionKind::Argument, "the new parent of " + Name() + " is destroyed");
    }
    // IsChildOf counts the transform itself, so this one test covers both cases. A cycle would
    // make every walk up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "cannot parent " + Name() + " to itself or to one of its descendants");
    }
    // World values are read while the old parent is still linked; after the move they would be
    // computed through the new one.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : object->GetScene();
    // Has to precede the assignment of m_parent, which decides the list to erase from.
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else {
        scene->m_roots.push_back(this);
    }
    if (object->GetScene() != scene) object->SetScene(scene);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 6 under a parent of scale 2 becomes local 3. An axis on which the parent's
        // scale is 0 gets 0.
        m_localScale = parent ? DivideBy(scale, parent->LossyScale()) : scale;
    }
    // A root has no parent that could switch it off, so it counts as having an active one.
    object->RefreshActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

void Transform::TakePlaceOf(Transform& old) {
    m_localPosition = old.m_localPosition;
    m_localRotation = old.m_localRotation;
    m_localScale = old.m_localScale;
    m_parent = old.m_parent;
    // Looked up before old.m_parent is cleared below; otherwise the scene's roots would be
    // searched instead of the parent's children.
    std::vector<Transform*>& siblings = old.SiblingList();
    // Replacing the entry in place preserves the sibling index, which erasing and appending would
    // lose.
    std::replace(siblings.begin(), siblings.end(), &old, this);
    m_children = std::move(old.m_children);
    old.m_children.clear();
    old.m_parent = nullptr;
    // The children still point to the old transform until this loop redirects them.
    for (Transform* child : m_children) child->m_parent = this;
}

Transform* Transform::Root() const {
    const Transform* root = this;
    while (root->m_parent) root = root->m_parent;
    return const_cast<Transform*>(root);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= ChildCount()) {
        throw core::Exception(core::ExceptionKind::IndexOutOfRange,
                              "child index " + std::to_string(index) + " is out of range for " + Name());
    }
    return m_children[static_cast<size_t>(index)];
}

int32_t Transform::GetSiblingIndex() const {
    if (!GetGameObject()) return 0;
    const std::vector<Transform*>& siblings = SiblingList();
    // A transform missing from the list would yield the list's size.
    return static_cast<int32_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int32_t index) {
    if (!GetGameObject()) return;
    std::vector<Transform*>& siblings = SiblingList();
    std::erase(siblings, this);
    // Clamped after the removal, so the size is that of the other siblings: with three in all,
    // index 9 becomes 2, the last place.
    size_t position =
        static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), this);
}

// Takes the first child of a matching name at each level and does not go back to try a namesake.
// An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) continue;
        auto child = std::find_if(current->m_children.begin(), current->m_children.end(),
                                  [segment](const Transform* c) { return c->Name() == segment; });
        current = child == current->m_children.end() ? nullptr : *child;
    }
    return const_cast<Transform*>(current);
}

void Transform::SetLocalRotation(const Quaternion& rotation) { m_localRotation = rotation; }

Vector3 Transform::LocalEulerAngles() const { return m_localRotation.EulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { m_localRotation = Quaternion::Euler(degrees); }

Vector3 Transform::Position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    Quaternion rotation = m_localRotation;
    // Parents multiply from the left, so the own rotation acts first and the root's last.
    for (const Transform* t = m_parent; t; t = t->m_parent) rotation = t->m_localRotation * rotation;
    return rotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Removes the parent's world rotation, so that Rotation() multiplies it back to the requested
    // value.
    m_localRotation = m_parent ? Quaternion::Inverse(m_parent->Rotation()) * rotation : rotation;
}

Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

// Sends each unit axis through all levels, undoes the world rotation and reads the matching
// component. Unrotated scales 3 and 2 give 6, and a mirrored axis keeps its minus sign, which a
// vector length would drop.
Vector3 Transform::LossyScale() const {
    Quaternion unrotate = Quaternion::Inverse(Rotation());
    return Vector3((unrotate * TransformVector(Vector3(1, 0, 0))).x,
                   (unrotate * TransformVector(Vector3(0, 1, 0))).y,
                   (unrotate * TransformVector(Vector3(0, 0, 1))).z);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }

Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }

Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }

void Transform::SetForward(const Vector3& direction) {
    if (direction.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(direction));
}

void Transform::SetRight(const Vector3& direction) {
    if (direction.SqrMagnitude() > 0) SetRotation(Quaternion::FromToRotation(Vector3::Right(), direction));
}

void Transform::SetUp(const Vector3& direction) {
    if (direction.SqrMagnitude() > 0) SetRotation(Quaternion::FromToRotation(Vector3::Up(), direction));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    Vector3 result = point;
    for (const Transform* t = this; t; t = t->m_parent) {
        // Scale, then rotation, then offset, from this level up to the root: x = 1 with scale 2,
        // no rotation and position 5 gives 7.
        result = t->m_localPosition + t->m_localRotation * Vector3::Scale(result, t->m_localScale);
    }
    return result;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    Vector3 result = vector;
    for (const Transform* t = this; t; t = t->m_parent)
        result = t->m_localRotation * Vector3::Scale(result, t->m_localScale);
    return result;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->m_parent) chain.push_back(t);
    Vector3 result = point;
    // Undoes TransformPoint from the root down, with the steps reversed in each level: x = 7 less
    // position 5, divided by scale 2, gives 1.
    for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
        result = DivideBy(Quaternion::Inverse((*t)->m_localRotation) * (result - (*t)->m_localPosition),
                          (*t)->m_localScale);
    }
    return result;
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

core::Matrix4x4 Transform::LocalToWorldMatrix() const {
    core::Matrix4x4 result = core::Matrix4x4::Identity();
    for (const Transform* t = this; t; t = t->m_parent)
        result = core::Matrix4x4::TRS(t->m_localPosition, t->m_localRotation, t->m_localScale) * result;
    return result;
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        m_localRotation = m_localRotation * turn;
    else
        SetRotation(turn * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    // The axis is brought into world space first, so one left multiplication serves both cases.
    Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
    SetRotation(Quaternion::AngleAxis(degrees, worldAxis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Turns the arm from the pivot to the position: half a turn about y through the origin takes
    // (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - Position();
    // At the target itself there is no direction to face, so the rotation stays.
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace tarvix::engine
