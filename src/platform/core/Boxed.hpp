// Boxed<T>: a value record crossing as an Object.
#pragma once

#include <utility>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {

// Its Type is the record's own (kind ValueRecord), so a boxed Vector3 reports "Engine.Vector3".
template <class T>
class Boxed final : public Object {
public:
    explicit Boxed(T value = T{}) : m_value(std::move(value)) {}

    const T& Value() const { return m_value; }
    T& Value() { return m_value; }

    static const Type& StaticType() { return TypeOf<T>(); }
    const Type& GetType() const override { return StaticType(); }

private:
    T m_value;
};

template <class T>
Ref<Boxed<T>> Box(T value) {
    return MakeRef<Boxed<T>>(std::move(value));
}

}  // namespace tarvix::core
