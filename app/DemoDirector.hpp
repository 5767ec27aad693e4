// DemoDirector: shows the engine at work: resources, a template, a routine, a repeating invoke, a quit.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::app {

class DemoDirector final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(DemoDirector)

public:
    // Registers the demo's components and puts the director into the active scene.
    static void Launch();

    void Start() override;
    void OnApplicationQuit() override;
    bool InvokeMethod(std::string_view methodName) override;

private:
    void ShowGreeting();
    void PlaceHeroes();
    void Tick();

    int32_t m_ticks = 0;  // runs of the repeating invoke
};

}  // namespace tarvix::app
