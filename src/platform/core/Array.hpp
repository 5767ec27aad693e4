// ArrayBase, Array<T>: fixed-length typed arrays that are Objects.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Convert.hpp"
#include "platform/core/Enumerable.hpp"

namespace tarvix::core {

// The untyped face of every array: elements read and written as Var. Indices outside [0, Length)
// fail with IndexOutOfRange; a stored value converts to the element type (Convert::FromVar) or
// fails with its conversion error.
class ArrayBase : public Object, public IEnumerable {
    TARVIX_OBJECT(ArrayBase)
public:
    virtual int32_t Length() const = 0;
    virtual const Type& ElementType() const = 0;
    virtual Var GetValue(int32_t index) const = 0;
    virtual void SetValue(int32_t index, const Var& value) = 0;

    Ref<IEnumerator> GetEnumerator() override;

protected:
    void CheckIndex(int32_t index) const;
    // A length that can be allocated, else ArgumentOutOfRange.
    static int32_t CheckLength(int64_t length);
};

// T: a primitive, std::string, an enumeration, a value record or Ref<X>. Elements start as T{}.
template <class T>
class Array final : public ArrayBase {
public:
    explicit Array(int32_t length) : m_length(CheckLength(length)), m_items(new T[m_length]()) {}
    Array(std::initializer_list<T> items) : Array(static_cast<int32_t>(CheckLength(items.size()))) {
        std::copy(items.begin(), items.end(), m_items.get());
    }

    static const Type& StaticType() {
        static const Type& type = detail::ArrayType(TypeOf<T>());
        return type;
    }
    const Type& GetType() const override { return StaticType(); }

    int32_t Length() const override { return m_length; }
    const Type& ElementType() const override { return TypeOf<T>(); }
    Var GetValue(int32_t index) const override { return Convert::ToVar((*this)[index]); }
    void SetValue(int32_t index, const Var& value) override {
        CheckIndex(index);
        m_items[index] = Convert::FromVar<T>(value);
    }

    T& operator[](int32_t index) {
        CheckIndex(index);
        return m_items[index];
    }
    const T& operator[](int32_t index) const {
        CheckIndex(index);
        return m_items[index];
    }
    std::span<T> Items() { return {m_items.get(), static_cast<size_t>(m_length)}; }
    std::span<const T> Items() const { return {m_items.get(), static_cast<size_t>(m_length)}; }
    T* begin() { return m_items.get(); }
    T* end() { return m_items.get() + m_length; }
    const T* begin() const { return m_items.get(); }
    const T* end() const { return m_items.get() + m_length; }

private:
    int32_t m_length;
    std::unique_ptr<T[]> m_items;
};

}  // namespace tarvix::core
