// ArrayBase, Array<T>: fixed-length typed arrays that are Objects.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "platform/core/Convert.hpp"
#include "platform/core/Enumerable.hpp"
#include "platform/core/Exception.hpp"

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
    // A run-time element type must be of an object kind (for `enumeration`: an enumeration), else
    // Argument.
    static void CheckRuntimeElementType(const Type& elementType, bool enumeration);
};

// T: a primitive, std::string, an enumeration, a value record or Ref<X>. Elements start as T{}.
template <class T>
class Array final : public ArrayBase {
public:
    explicit Array(int32_t length)
        : m_length(CheckLength(length)),
          m_items(new T[m_length]()),
          m_elementType(&TypeOf<T>()),
          m_type(&StaticType()) {}
    // An array whose element type is known only at run time: references to objects of a class,
    // interface or other object kind (Ref<Object>; storing any other object fails with InvalidCast),
    // or the 32-bit values of an enumeration (int32_t; read back as that enumeration).
    Array(int32_t length,
          const Type& elementType) requires(std::is_same_v<T, Ref<Object>> || std::is_same_v<T, int32_t>)
        : m_length(CheckLength(length)),
          m_items(new T[m_length]()),
          m_elementType(&elementType),
          m_type(&detail::ArrayType(elementType)) {
        CheckRuntimeElementType(elementType, std::is_same_v<T, int32_t>);
    }
    Array(std::initializer_list<T> items) : Array(static_cast<int32_t>(CheckLength(items.size()))) {
        std::copy(items.begin(), items.end(), m_items.get());
    }

    static const Type& StaticType() {
        static const Type& type = detail::ArrayType(TypeOf<T>());
        return type;
    }
    const Type& GetType() const override { return *m_type; }

    int32_t Length() const override { return m_length; }
    const Type& ElementType() const override { return *m_elementType; }
    Var GetValue(int32_t index) const override {
        if constexpr (std::is_same_v<T, int32_t>) {
            if (m_elementType->Kind() == TypeKind::Enumeration)
                return Var::Enum(*m_elementType, (*this)[index]);
        }
        return Convert::ToVar((*this)[index]);
    }
    void SetValue(int32_t index, const Var& value) override {
        CheckIndex(index);
        m_items[index] = ConvertElement(value);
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
    T ConvertElement(const Var& value) const {
        if constexpr (std::is_same_v<T, Ref<Object>>) {
            // An array of the root type keeps numbers, booleans and texts as boxed values.
            if (m_elementType == &Object::StaticType()) return Convert::ToObject(value);
            Ref<Object> object = Convert::FromVar<T>(value);
            if (object && !m_elementType->IsInstance(object.get()))
                throw Exception::InvalidCast(object->GetType(), *m_elementType);
            return object;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            if (m_elementType->Kind() != TypeKind::Enumeration) return Convert::FromVar<T>(value);
            return static_cast<int32_t>(Convert::ChangeType(value, *m_elementType).EnumNumber());
        } else {
            return Convert::FromVar<T>(value);
        }
    }

    int32_t m_length;
    std::unique_ptr<T[]> m_items;
    const Type* m_elementType;  // TypeOf<T>(), or the run-time element type
    const Type* m_type;         // the array type of m_elementType
};

}  // namespace tarvix::core
