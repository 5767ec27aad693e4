// Object: reference counting, lazily made weak control blocks and the identity defaults.
#include "platform/core/Object.hpp"

#include "platform/core/Type.hpp"

namespace tarvix::core {

Object::~Object() {
    // Reached without a final Release only for objects no Ref ever held; the weak side must still
    // learn that the object is gone.
    if (WeakControl* control = m_control.load(std::memory_order_acquire)) {
        control->Detach();
        control->ReleaseWeak();
    }
}

const Type& Object::GetType() const { return StaticType(); }

std::string Object::ToString() const { return GetType().FullName(); }

int32_t Object::GetHashCode() const {
    auto address = reinterpret_cast<std::uintptr_t>(this);
    uint64_t mixed = static_cast<uint64_t>(address) * 0x9E3779B97F4A7C15ull;
    return static_cast<int32_t>(mixed >> 32);
}

void Object::Release() const noexcept {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // The count is zero: no Lock can succeed any more. Detach under the control's lock so that a
    // Lock still inspecting this object finishes before the memory goes.
    if (WeakControl* control = m_control.load(std::memory_order_acquire)) control->Detach();
    delete this;
}

bool Object::TryAddRef() const noexcept {
    int32_t count = m_refs.load(std::memory_order_relaxed);
    while (count > 0) {
        if (m_refs.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                         std::memory_order_relaxed))
            return true;
    }
    return false;
}

WeakControl* Object::Control() const {
    WeakControl* control = m_control.load(std::memory_order_acquire);
    if (control) return control;
    auto* fresh = new WeakControl(this);
    if (m_control.compare_exchange_strong(control, fresh, std::memory_order_acq_rel,
                                          std::memory_order_acquire))
        return fresh;
    delete fresh;  // another thread made one first
    return control;
}

void WeakControl::ReleaseWeak() noexcept {
    if (m_weak.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

const Object* WeakControl::Lock() noexcept {
    std::lock_guard guard(m_lock);
    const Object* object = m_object.load(std::memory_order_relaxed);
    if (object && object->TryAddRef()) return object;
    return nullptr;
}

// Lock-free: an object whose last release is under way reads as alive until it is detached,
// which no caller can tell apart from the release happening a moment later.
bool WeakControl::Expired() noexcept { return m_object.load(std::memory_order_acquire) == nullptr; }

void WeakControl::Detach() noexcept {
    std::lock_guard guard(m_lock);
    m_object.store(nullptr, std::memory_order_release);
}

}  // namespace tarvix::core
