// IEnumerator, IEnumerable: stepping through a sequence of Var values.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::core {

// A position in a sequence: MoveNext steps to the next value and tells whether there is one; Current is
// the value there (null before the first step and after the end). Dispose lets go of what the
// enumerator holds; the default holds nothing. The engine's frame-stepped routines subclass this.
// Its Type is the abstract class "System.Collections.IEnumerator".
class IEnumerator : public Object {
    TARVIX_OBJECT(IEnumerator)
public:
    virtual bool MoveNext() = 0;
    virtual Var Current() const = 0;
    virtual void Dispose() {}
};

// Something that hands out enumerators. A mix-in next to Object; its Type is an interface.
class IEnumerable {
public:
    virtual ~IEnumerable() = default;
    virtual Ref<IEnumerator> GetEnumerator() = 0;
    static const Type& StaticType();
};

namespace detail {

// Enumerator over an indexed collection: `fetch(i, value)` stores element i and answers true, or answers
// false past the end (and throws when the collection changed under the enumerator).
class IndexEnumerator final : public IEnumerator {
public:
    using Fetch = std::function<bool(int32_t index, Var& value)>;
    IndexEnumerator(Ref<Object> owner, Fetch fetch) : m_owner(std::move(owner)), m_fetch(std::move(fetch)) {}

    bool MoveNext() override;
    Var Current() const override { return m_current; }
    void Dispose() override;

private:
    Ref<Object> m_owner;  // keeps the collection alive while enumerating
    Fetch m_fetch;
    int32_t m_next = 0;  // index of the next element
    Var m_current;
};

}  // namespace detail
}  // namespace tarvix::core
