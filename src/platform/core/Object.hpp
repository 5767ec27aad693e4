// Object: base of every framework object, with intrusive atomic reference counting.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace tarvix::core {

class Type;
class WeakControl;

// Identity is the address. Held through Ref<T>; observed through WeakRef<T>.
// Objects are created with MakeRef<T>(...) (the count starts at zero and the first Ref takes it).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Exact run-time type of this object.
    virtual const Type& GetType() const;
    virtual std::string ToString() const;
    virtual int32_t GetHashCode() const;
    virtual bool Equals(const Object* other) const { return other == this; }

    void AddRef() const noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept;
    int32_t RefCount() const noexcept { return m_refs.load(std::memory_order_relaxed); }

    // The weak-reference control block, created on first use.
    WeakControl* Control() const;

    static const Type& StaticType();

private:
    // Adds a strong reference unless the count already reached zero (used by WeakRef::Lock).
    bool TryAddRef() const noexcept;
    friend class WeakControl;

    mutable std::atomic<int32_t> m_refs{0};                // strong references
    mutable std::atomic<WeakControl*> m_control{nullptr};  // weak control block, lazily made
};

// Shared by an object and its weak references; outlives the object while weak references remain.
class WeakControl {
public:
    explicit WeakControl(const Object* object) : m_object(object) {}

    void AddWeak() noexcept { m_weak.fetch_add(1, std::memory_order_relaxed); }
    void ReleaseWeak() noexcept;
    // The object with a new strong reference, or null once it is gone.
    const Object* Lock() noexcept;
    bool Expired() noexcept;

private:
    friend class Object;
    void Detach() noexcept;  // called by the object's last release, before it is deleted

    std::mutex m_lock;                    // guards m_object against a concurrent final release
    std::atomic<const Object*> m_object;  // null once the object is deleted; written under m_lock
    std::atomic<int32_t> m_weak{1};       // weak references plus one held by the live object
};

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // The count is reached through Object's own members, so that a class with an AddRef or a
    // Release of its own cannot take the calls.
    Ref(T* p) noexcept : m_p(p) {
        if (m_p) m_p->::tarvix::core::Object::AddRef();
    }
    Ref(const Ref& o) noexcept : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : m_p(o.detach()) {}
    ~Ref() {
        if (m_p) m_p->::tarvix::core::Object::Release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    // Gives up ownership without releasing.
    T* detach() noexcept { return std::exchange(m_p, nullptr); }
    // Takes over a pointer whose reference the caller already holds.
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.m_p = p;
        return r;
    }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_p == b.m_p; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.m_p == nullptr; }

private:
    T* m_p = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// Observes an object without keeping it alive; Lock never brings back an object whose last strong
// reference is gone. A WeakRef may be made from an object that no Ref holds yet.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(T* p) : m_p(p), m_control(p ? p->Control() : nullptr) {
        if (m_control) m_control->AddWeak();
    }
    WeakRef(const Ref<T>& r) : WeakRef(r.get()) {}
    WeakRef(const WeakRef& o) noexcept : m_p(o.m_p), m_control(o.m_control) {
        if (m_control) m_control->AddWeak();
    }
    WeakRef(WeakRef&& o) noexcept
        : m_p(std::exchange(o.m_p, nullptr)), m_control(std::exchange(o.m_control, nullptr)) {}
    ~WeakRef() {
        if (m_control) m_control->ReleaseWeak();
    }
    WeakRef& operator=(WeakRef o) noexcept {
        std::swap(m_p, o.m_p);
        std::swap(m_control, o.m_control);
        return *this;
    }

    // A strong reference, or null when the object is gone.
    Ref<T> Lock() const noexcept {
        if (!m_control || !m_control->Lock()) return nullptr;
        return Ref<T>::adopt(m_p);
    }
    bool Expired() const noexcept { return !m_control || m_control->Expired(); }

private:
    T* m_p = nullptr;
    WeakControl* m_control = nullptr;
};

}  // namespace tarvix::core

// Identity hash, so that Ref<T> can key unordered containers.
template <class T>
struct std::hash<tarvix::core::Ref<T>> {
    std::size_t operator()(const tarvix::core::Ref<T>& ref) const noexcept {
        return std::hash<T*>()(ref.get());
    }
};
