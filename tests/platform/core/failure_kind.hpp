// KindOf: runs an action that must fail and answers the kind of its Exception.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Exception.hpp"

namespace tarvix::core {

inline ExceptionKind KindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& failure) {
        return failure.Kind();
    }
    ADD_FAILURE() << "the action did not fail";
    return ExceptionKind::Other;
}

}  // namespace tarvix::core
