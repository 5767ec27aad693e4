// OperationPools: reuse of the operations the loader makes most often. Main thread only.
#pragma once

#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::resources {

template <class T>
class OperationPool {
public:
    // A pooled operation, or a new one when the pool is empty.
    static core::Ref<T> Get() {
        std::vector<core::Ref<T>>& free = Free();
        if (free.empty()) return core::MakeRef<T>();
        core::Ref<T> operation = std::move(free.back());
        free.pop_back();
        return operation;
    }
    static void Put(core::Ref<T> operation) {
        if (operation) Free().push_back(std::move(operation));
    }
    static void Clear() { Free().clear(); }

private:
    static std::vector<core::Ref<T>>& Free() {
        static std::vector<core::Ref<T>> free;
        return free;
    }
};

}  // namespace tarvix::resources
