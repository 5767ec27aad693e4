// TypeRegistry: registration under one writer lock, and lock-free lookup by name.
#include <algorithm>
#include <functional>

#include "platform/core/Exception.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::core {

namespace detail {

void RegisterCoreTypes();  // CoreTypes.cpp

constexpr std::string_view kRootTypeName = "System.Object";

// Open-addressed hash sets of immortal Type pointers, plus the registration order. Readers load the
// current table and probe it without locks; the single writer fills empty slots with release stores,
// and moves to a table twice as large before one gets half full. Old tables are kept (readers may
// still be inside them), so every pointer and span handed out stays valid.
class TypeIndex {
public:
    using Key = const std::string& (Type::*)() const;

    TypeIndex() { Grow(64); }

    const Type* Find(Key key, std::string_view name) const {
        const Table& table = *m_current.load(std::memory_order_acquire);
        const std::atomic<const Type*>* slots = table.Slots(key);
        for (size_t i = Hash(name) & table.mask;; i = (i + 1) & table.mask) {
            const Type* type = slots[i].load(std::memory_order_acquire);
            if (!type || (type->*key)() == name) return type;
        }
    }

    std::span<const Type* const> All() const {
        size_t count = m_count.load(std::memory_order_acquire);
        return {m_current.load(std::memory_order_acquire)->order.get(), count};
    }

    // Caller holds the registry's writer lock.
    void Add(const Type* type) {
        size_t count = m_count.load(std::memory_order_relaxed);
        size_t capacity = m_current.load(std::memory_order_relaxed)->mask + 1;
        if ((count + 1) * 2 > capacity) Grow(capacity * 2);
        Table& table = *m_current.load(std::memory_order_relaxed);
        table.order[count] = type;
        Place(table, type);
        m_count.store(count + 1, std::memory_order_release);
    }

private:
    struct Table {
        explicit Table(size_t capacity)
            : mask(capacity - 1),
              byFullName(new std::atomic<const Type*>[capacity]()),
              byUniqueName(new std::atomic<const Type*>[capacity]()),
              byName(new std::atomic<const Type*>[capacity]()),
              order(new const Type*[capacity]()) {}

        const std::atomic<const Type*>* Slots(Key key) const {
            if (key == &Type::FullName) return byFullName.get();
            if (key == &Type::UniqueName) return byUniqueName.get();
            return byName.get();
        }

        size_t mask;  // capacity - 1; the capacity is a power of two
        std::unique_ptr<std::atomic<const Type*>[]> byFullName;
        std::unique_ptr<std::atomic<const Type*>[]> byUniqueName;
        std::unique_ptr<std::atomic<const Type*>[]> byName;  // the first type of each short name
        std::unique_ptr<const Type*[]> order;                // registration order
    };

    static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }

    // Enters a type into each set; a short name already present keeps its first type.
    static void Place(Table& table, const Type* type) {
        for (Key key : {&Type::FullName, &Type::UniqueName, &Type::Name}) {
            auto* slots = const_cast<std::atomic<const Type*>*>(table.Slots(key));
            const std::string& name = (type->*key)();
            size_t i = Hash(name) & table.mask;
            while (const Type* present = slots[i].load(std::memory_order_relaxed)) {
                if ((present->*key)() == name) break;
                i = (i + 1) & table.mask;
            }
            if (!slots[i].load(std::memory_order_relaxed)) slots[i].store(type, std::memory_order_release);
        }
    }

    void Grow(size_t capacity) {
        auto table = std::make_unique<Table>(capacity);
        size_t count = m_count.load(std::memory_order_relaxed);
        for (size_t i = 0; i < count; ++i) {
            const Type* type = m_current.load(std::memory_order_relaxed)->order[i];
            table->order[i] = type;
            Place(*table, type);
        }
        m_current.store(table.get(), std::memory_order_release);
        m_tables.push_back(std::move(table));
    }

    std::atomic<Table*> m_current{nullptr};
    std::atomic<size_t> m_count{0};                // types in the current table
    std::vector<std::unique_ptr<Table>> m_tables;  // every table ever made, kept for readers
};

namespace {
void EnsureCoreTypes() {
    static const bool registered = (RegisterCoreTypes(), true);
    (void)registered;
}
}  // namespace

}  // namespace detail

TypeRegistry::TypeRegistry() : m_index(std::make_unique<detail::TypeIndex>()) {}

TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Instance() {
    // Never destroyed: types are immortal and may be used by other objects' destructors at exit.
    static TypeRegistry* registry = new TypeRegistry();
    return *registry;
}

namespace {
// Fills the default base before the writer lock is taken: the root type may register on first use.
TypeSpec WithDefaultBase(TypeSpec spec) {
    if (!spec.base && spec.kind != TypeKind::Interface && spec.fullName != detail::kRootTypeName)
        spec.base = &Object::StaticType();
    return spec;
}
}  // namespace

const Type& TypeRegistry::Register(TypeSpec spec) {
    spec = WithDefaultBase(std::move(spec));
    std::lock_guard guard(m_writeLock);
    if (m_index->Find(&Type::FullName, spec.fullName))
        throw Exception(ExceptionKind::Argument, "type '" + spec.fullName + "' is already registered");
    return Insert(std::move(spec));
}

const Type& TypeRegistry::FindOrRegister(TypeSpec spec) {
    spec = WithDefaultBase(std::move(spec));
    std::lock_guard guard(m_writeLock);
    if (const Type* existing = m_index->Find(&Type::FullName, spec.fullName)) return *existing;
    return Insert(std::move(spec));
}

const Type& TypeRegistry::Insert(TypeSpec spec) {
    if (spec.fullName.empty()) throw Exception(ExceptionKind::Argument, "a type needs a full name");
    if (std::find(m_modules.begin(), m_modules.end(), spec.module) == m_modules.end())
        m_modules.push_back(spec.module);
    auto* type = new Type(std::move(spec));
    type->AddRef();  // the registry's reference, never released
    m_index->Add(type);
    return *type;
}

const Type* TypeRegistry::FindByFullName(std::string_view fullName) const {
    detail::EnsureCoreTypes();
    return m_index->Find(&Type::FullName, fullName);
}

const Type* TypeRegistry::FindByUniqueName(std::string_view uniqueName) const {
    detail::EnsureCoreTypes();
    return m_index->Find(&Type::UniqueName, uniqueName);
}

const Type* TypeRegistry::FindByName(std::string_view name) const {
    detail::EnsureCoreTypes();
    return m_index->Find(&Type::Name, name);
}

std::span<const Type* const> TypeRegistry::All() const {
    detail::EnsureCoreTypes();
    return m_index->All();
}

std::vector<std::string> TypeRegistry::Modules() const {
    detail::EnsureCoreTypes();
    std::lock_guard guard(m_writeLock);
    return m_modules;
}

}  // namespace tarvix::core
