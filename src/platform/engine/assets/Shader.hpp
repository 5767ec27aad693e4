// Shader: a named shader that materials use.
#pragma once

#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

// Headless: every shader name is known; Find gives the one shader of each name, made on first use.
class Shader final : public Asset {
    TARVIX_OBJECT(Shader)

public:
    explicit Shader(std::string name) : Asset(std::move(name)) {}

    // Null for an empty name.
    static core::Ref<Shader> Find(std::string_view name);
};

}  // namespace tarvix::engine
