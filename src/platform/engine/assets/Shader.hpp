// Shader: a named shader that materials use, with the ids of shader property names.
#pragma once

#include <string_view>

#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

// Headless: every shader name is known and supported; Find gives the one shader of each name, made on
// first use. Main thread only.
class Shader final : public Asset {
    TARVIX_OBJECT(Shader)

public:
    explicit Shader(std::string name) : Asset(std::move(name)) {}

    // Whether the device can run it: always, headless.
    bool IsSupported() const { return true; }

    // Null for an empty name.
    static core::Ref<Shader> Find(std::string_view name);
    // The same positive id for the same name, every name its own.
    static int32_t PropertyToID(std::string_view name);
    // The name of an id PropertyToID gave; empty for any other.
    static std::string PropertyName(int32_t id);
    // Prepares every loaded shader; headless, it only counts the calls.
    static void WarmupAllShaders();
    static int32_t WarmupCount();
    // Forgets the warm-up count (the engine's reset); property ids stay.
    static void ResetWarmups();
};

}  // namespace tarvix::engine
