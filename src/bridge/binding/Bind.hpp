// Bind: the declarative registration of a framework class, value type or enumeration for scripts.
//
//   ClassBinder<Actor>(L, "Actor")
//       .method<"Move", &Actor::Move, &Actor::MoveTo>()    // overloads share one script function
//       .staticMethod<"Find", &Actor::Find>()
//       .property<"Speed", &Actor::GetSpeed, &Actor::SetSpeed>()
//       .field<"OnArrive", &Actor::onArrive>()
//       .end();
//
// Every member becomes one lua_CFunction instantiated from its signature: parameters are read with
// their kind's typed check (Marshal), T* object parameters may be nil, T& object parameters need a
// live object, and non-const T& parameters are out values, not read but answered after the result.
// A member listed as byReference<F, Positions...> passes the T& parameters at those positions
// (0-based, not counting a free function's self) by reference instead: read like any argument and
// answered after the result too, with the out values in parameter order:
//       .method<"Heal", byReference<&Actor::Heal, 0>>()       // bool Heal(float& health, float& overflow)
// A last parameter std::span<const E> takes the arguments from its position to the top, each read
// as an E (E = char16_t: the characters of one string); a member with one has no other overloads.
// A std::string_view parameter is read as a text and shown to the call; withDefaults (below) gives
// trailing parameters values a script may leave out.
// Members listed as free functions take the self (T&, const T&, T* or T) first. A member with
// several overloads chooses by argument count, then by argument fit in declaration order. Members of value
// types that return nothing write the changed value back into the script's value. The same list also fills
// the type's member table once, for the reflection fallback (members with a parameter list excepted).
// The members and constructors of the classes registered under "Engine." are engine calls: off the
// engine's main thread they fail (see detail/EngineThread.hpp).
#pragma once

#include <cstddef>
#include <lua.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/binding/detail/BindCall.hpp"
#include "bridge/binding/detail/BindField.hpp"
#include "bridge/binding/detail/BindOverloads.hpp"
#include "bridge/binding/detail/BindReflect.hpp"
#include "bridge/binding/detail/FixedName.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "platform/core/Members.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// A constructor form for ClassBinder::constructor: T from the arguments (a new object for classes).
template <class T, class... Args>
auto construct(Args... args) {
    if constexpr (detail::kIsObjectClass<T>)
        return core::MakeRef<T>(std::move(args)...);
    else
        return T{std::move(args)...};
}

// A member function whose non-const T& parameters at `Positions` are by-reference (see above).
template <auto F, size_t... Positions>
struct ByReference {};
template <auto F, size_t... Positions>
inline constexpr ByReference<F, Positions...> byReference{};

// A member function whose last parameters take `Defaults` (one value each, for the last ones in
// order) when a script leaves them out; it counts as one overload per number left out:
//       .staticMethod<"Destroy", withDefaults<&Object::Destroy, 0.0f>>()    // Destroy(obj[, delay])
template <auto F, auto... Defaults>
struct WithDefaults {};
template <auto F, auto... Defaults>
inline constexpr WithDefaults<F, Defaults...> withDefaults{};
// A text default: withDefaults<&Till::Label, 1, defaultText<"">>.
template <detail::FixedName Text>
inline constexpr auto defaultText = Text;

// Names one of several overloads of a member function: overload<void(float, float)>(&Actor::Move).
template <class Signature, class C>
constexpr auto overload(Signature C::*member) {
    return member;
}
template <class Signature>
constexpr auto overload(Signature* function) {
    return function;
}

namespace detail {
// A framework class declares its own type (TARVIX_OBJECT or its own GetType): one that does not
// would answer its base's type and take over the base's script tables.
template <class T>
concept DeclaresOwnType = !std::is_base_of_v<core::Object, T> ||
                          std::is_same_v<decltype(&T::GetType), const core::Type& (T::*)() const>;
}  // namespace detail

template <class T>
class ClassBinder {
    static_assert(
        detail::DeclaresOwnType<T>,
        "a bound class must declare its own type with TARVIX_OBJECT, or it takes over its base's tables");

public:
    // Starts the registration under the dotted script name (the three tables go on the stack).
    ClassBinder(lua_State* L, std::string_view scriptName)
        : m_L(L), m_base(detail::kIsObjectClass<T> ? core::TypeOf<T>().Base() : nullptr) {
        // Types are immortal and filled once, at the first registration, on the registering thread.
        core::Type& type = const_cast<core::Type&>(core::TypeOf<T>());
        if (!type.Members()) m_members = &type.EditMembers();
        // The engine's classes are bound under "Engine."; their value types do no engine calls.
        if constexpr (detail::kIsObjectClass<T>)
            if (!detail::engineThreadOnly<T> && scriptName.starts_with("Engine."))
                detail::engineThreadOnly<T> = true;
        TypeTables::getTypeTable(L, scriptName);
    }
    ClassBinder(const ClassBinder&) = delete;
    ClassBinder& operator=(const ClassBinder&) = delete;

    // An instance method: member functions, or free functions taking the self first.
    template <detail::FixedName Name, auto... Overloads>
    ClassBinder& method() {
        return function<Name, detail::CallMode::Instance, true, Overloads...>();
    }
    // A static method of the class table.
    template <detail::FixedName Name, auto... Overloads>
    ClassBinder& staticMethod() {
        return function<Name, detail::CallMode::Static, false, Overloads...>();
    }
    // An operator member ("op_Addition" and the like): free functions of the operands at 1 and 2,
    // stored with the instance methods where the operator metamethods look for them.
    template <detail::FixedName Name, auto... Overloads>
    ClassBinder& op() {
        return function<Name, detail::CallMode::Static, true, Overloads...>();
    }

    // A property from a getter and a setter (either may be nullptr: write-only or read-only).
    template <detail::FixedName Name, auto Getter, auto Setter = nullptr>
    ClassBinder& property() {
        return accessors<Name, detail::CallMode::Instance, detail::CallMode::Instance, true, Getter,
                         Setter>();
    }
    template <detail::FixedName Name, auto Getter, auto Setter = nullptr>
    ClassBinder& staticProperty() {
        return accessors<Name, detail::CallMode::Static, detail::CallMode::StaticSetter, false, Getter,
                         Setter>();
    }

    // A data member (V T::*) or a static variable (V*); const ones are read-only, delegate ones
    // write-only.
    template <detail::FixedName Name, auto Field>
    ClassBinder& field() {
        using Access = detail::FieldAccess<T, Field>;
        constexpr bool readable = !Access::isDelegate;
        constexpr bool writable = !Access::readOnly;
        TypeTables::addMember(m_L, Name.view(), readable ? &Access::get : nullptr,
                              writable ? &Access::set : nullptr, !Access::isStatic);
        if constexpr (detail::ReflectField<T, Field>::possible)
            if (m_members)
                m_members->Add(
                    detail::ReflectField<T, Field>::info(std::string(Name.view()), readable, writable));
        return *this;
    }

    // The constructor forms, each a function making the new object or value (see construct).
    // A value type lists none to answer its default value.
    template <auto... Forms>
    ClassBinder& constructor() {
        m_constructor =
            &detail::ConstructorOver<T,
                                     detail::CallsOf<T, detail::CallMode::Constructor, Forms...>>::type::call;
        if (m_members)
            (reflect<"ctor", detail::CallMode::Constructor, detail::ReflectedForm<Forms>::value>(), ...);
        return *this;
    }

    // The type whose registered tables this class's tables link to, in place of its direct base.
    ClassBinder& base(const core::Type& type) {
        m_base = &type;
        return *this;
    }

    // Completes the tables (createTypeMetatable) and takes them off the stack.
    void end() { TypeTables::createTypeMetatable(m_L, m_constructor, core::TypeOf<T>(), m_base); }

private:
    template <detail::FixedName Name, detail::CallMode Mode, bool Instance, auto... Overloads>
    ClassBinder& function() {
        static_assert(sizeof...(Overloads) >= 1, "a method needs at least one overload");
        TypeTables::addMember(
            m_L, Name.view(),
            TypeTables::Raising{
                &detail::MemberFunctionOver<T, Name, detail::CallsOf<T, Mode, Overloads...>>::type::call},
            Instance);
        if (m_members) (reflect<Name, Mode, detail::ReflectedForm<Overloads>::value>(), ...);
        return *this;
    }

    template <detail::FixedName Name, detail::CallMode GetMode, detail::CallMode SetMode, bool Instance,
              auto Getter, auto Setter>
    ClassBinder& accessors() {
        TypeTables::Raising getter{nullptr};
        TypeTables::Raising setter{nullptr};
        if constexpr (!std::is_null_pointer_v<decltype(Getter)>)
            getter.function = &detail::MemberFunction<T, Name, detail::Call<T, Getter, GetMode>>::call;
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
            setter.function = &detail::MemberFunction<T, Name, detail::Call<T, Setter, SetMode>>::call;
        TypeTables::addMember(m_L, Name.view(), getter, setter, Instance);
        if (m_members) reflectProperty<Name, GetMode, SetMode, Getter, Setter>();
        return *this;
    }

    template <detail::FixedName Name, detail::CallMode Mode, auto F>
    void reflect() {
        using Reflect = detail::Reflect<T, F, Mode>;
        if constexpr (Reflect::possible) m_members->Add(Reflect::info(std::string(Name.view())));
    }

    template <detail::FixedName Name, detail::CallMode GetMode, detail::CallMode SetMode, auto Getter,
              auto Setter>
    void reflectProperty() {
        core::MemberInfo member{.name = std::string(Name.view()),
                                .kind = core::MemberKind::Property,
                                .isStatic = GetMode != detail::CallMode::Instance};
        if constexpr (!std::is_null_pointer_v<decltype(Getter)>) {
            using Reflect = detail::Reflect<T, Getter, GetMode>;
            if constexpr (!Reflect::possible) return;
            member.type = detail::resultType<typename Reflect::Result>();
            member.get = [](core::Object* self) { return Reflect::invoke(self, {}); };
        }
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
            using Reflect = detail::Reflect<T, Setter, SetMode>;
            if constexpr (!Reflect::possible) return;
            member.set = [](core::Object* self, const core::Var& value) {
                core::Var args[1] = {value};
                Reflect::invoke(self, args);
            };
        }
        m_members->Add(std::move(member));
    }

    lua_State* m_L;
    LuaCSFunction m_constructor = nullptr;   // null: "Can't new this object"
    const core::Type* m_base;                // where the walk for registered bases starts
    core::MemberTable* m_members = nullptr;  // null once the type's table was filled before
};

// An enumeration: a plain table of its members' integers under the dotted script name.
template <class E>
void bindEnum(lua_State* L, std::string_view scriptName) {
    TypeTables::getEnumTable(L, scriptName);
    for (const core::EnumValue& value : core::TypeOf<E>().EnumValues())
        TypeTables::addMember(L, static_cast<int32_t>(value.value), value.name);
    lua_pop(L, 1);
}

}  // namespace tarvix::bridge
