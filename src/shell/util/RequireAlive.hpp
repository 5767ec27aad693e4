// RequireAlive: the shared null check of the Util sources.
#pragma once

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::shell {

// `object` when it is alive; otherwise a NullReference failure "<operation>: the <what> is null".
template <class T>
T& RequireAlive(T* object, const char* operation, const char* what) {
    if (!engine::EngineObject::IsAlive(object))
        throw core::Exception(core::ExceptionKind::NullReference,
                              std::string(operation) + ": the " + what + " is null");
    return *object;
}

}  // namespace tarvix::shell
