// ObjectPool: a stack pool with callbacks on get and release.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {

// Main thread only. An object so that the pool manager can keep pools of several element types.
template <class T>
class ObjectPool final : public core::Object {
public:
    using core::Object::Release;  // the reference count, beside the pool's own Release

    using Action = std::function<void(const core::Ref<T>&)>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    // The element released last; an empty pool fails with an invalid operation.
    core::Ref<T> Get() {
        if (m_Stack.empty())
            throw core::Exception(core::ExceptionKind::InvalidOperation, "ObjectPool.Get: the pool is empty");
        core::Ref<T> element = std::move(m_Stack.back());
        m_Stack.pop_back();
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    void Release(core::Ref<T> element) {
        if (!m_Stack.empty() && m_Stack.back() == element)
            engine::EngineLog::LogError(
                "Internal error. Trying to destroy object that is already released to pool.");
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(std::move(element));
    }

    int32_t Count() const { return static_cast<int32_t>(m_Stack.size()); }

private:
    std::vector<core::Ref<T>> m_Stack;  // released elements, last on top
    Action m_ActionOnGet;               // may be empty
    Action m_ActionOnRelease;           // may be empty
};

}  // namespace tarvix::shell
