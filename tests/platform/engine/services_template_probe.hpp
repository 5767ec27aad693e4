// Components with declared fields, for the template and resource tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::engine::test {

class TemplateProbe : public ScriptBehaviour {
    TARVIX_OBJECT(TemplateProbe)

public:
    // Declares the member table and the factory once.
    static void Register();

    int32_t count = 0;          // public field
    float speed = 0;            // public field
    std::string label;          // public field
    bool flag = false;          // public field
    int32_t secret = 0;         // declared non-public
    int32_t countInAwake = -1;  // count as Awake saw it

    void Awake() override { countInAwake = count; }
};

// Inherits the fields of its base's member table.
class DerivedProbe final : public TemplateProbe {
    TARVIX_OBJECT(DerivedProbe)
};

}  // namespace tarvix::engine::test
