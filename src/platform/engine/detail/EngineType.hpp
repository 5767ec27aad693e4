// EngineType: the one way engine classes and enumerations declare their run-time types.
#pragma once

#include "platform/core/Type.hpp"

namespace tarvix::engine::detail {

// Code module of every engine type: unique names read "{fullName}, Tarvix.Engine".
inline constexpr const char* kEngineModule = "Tarvix.Engine";

}  // namespace tarvix::engine::detail

// Defines, in the class's .cpp, the StaticType() that TARVIX_OBJECT declared, in the engine module, and
// registers it at start-up so that a look-up by full name finds it before first use:
//   TARVIX_DEFINE_ENGINE_TYPE(GameObject, "Engine.GameObject", EngineObject)
#define TARVIX_DEFINE_ENGINE_TYPE(Class, FullName, Base)                                             \
    const ::tarvix::core::Type& Class::StaticType() {                                                \
        static const ::tarvix::core::Type& type = ::tarvix::core::TypeRegistry::Instance().Register( \
            {.fullName = FullName,                                                                   \
             .module = ::tarvix::engine::detail::kEngineModule,                                      \
             .base = &Base::StaticType()});                                                          \
        return type;                                                                                 \
    }                                                                                                \
    [[maybe_unused]] static const ::tarvix::core::Type& TARVIX_CONCAT(tarvixTypeAtStart, __LINE__) = \
        Class::StaticType();

// The same for an engine enumeration with its named values (declared with TARVIX_DECLARE_TYPE):
//   TARVIX_DEFINE_ENGINE_ENUM(KeyCode, "Engine.KeyCode", {"None", 0}, {"Space", 32})
#define TARVIX_DEFINE_ENGINE_ENUM(T, FullName, ...)                                                  \
    const ::tarvix::core::Type& TarvixTypeOf(::tarvix::core::TypeTag<T>) {                           \
        static const ::tarvix::core::Type& type = ::tarvix::core::TypeRegistry::Instance().Register( \
            {.fullName = FullName,                                                                   \
             .module = ::tarvix::engine::detail::kEngineModule,                                      \
             .kind = ::tarvix::core::TypeKind::Enumeration,                                          \
             .enumValues = {__VA_ARGS__}});                                                          \
        return type;                                                                                 \
    }                                                                                                \
    [[maybe_unused]] static const ::tarvix::core::Type& TARVIX_CONCAT(tarvixTypeAtStart, __LINE__) = \
        ::tarvix::core::TypeOf<T>();
