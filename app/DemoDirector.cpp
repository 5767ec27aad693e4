/*
 * Runs a short demo from one component: Launch attaches it to a new object, and Start logs a text
 * resource, makes two copies of a template, then starts a routine and a repeating invoke. The
 * routine later asks the application to quit, which ends the demo. Missing resources are logged
 * and skipped, so the routine still starts without them.
 */
#include "DemoDirector.hpp"

#include <string>

#include "DemoRoutine.hpp"
#include "Spinner.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::app {

TARVIX_DEFINE_TYPE(DemoDirector, "Tarvix.DemoDirector", engine::ScriptBehaviour)

namespace {

constexpr int32_t kTicks = 3;          // the repeating invoke cancels itself after this many runs
constexpr float kTickSeconds = 0.25f;  // delay and period of the repeating invoke

}  // namespace

void DemoDirector::Launch() {
    // Comes first so that the Spinner component is registered before Start loads the template.
    Spinner::Register();
    core::MakeRef<engine::GameObject>("Demo")->AddComponent<DemoDirector>();
}

void DemoDirector::Start() {
    ShowGreeting();
    PlaceHeroes();
    StartCoroutine(core::MakeRef<DemoRoutine>());
    // Runs fall due at about 0.25, 0.5 and 0.75 seconds, normally ahead of the quit that follows
    // the routine's one-second wait.
    InvokeRepeating("Tick", kTickSeconds, kTickSeconds);
}

void DemoDirector::ShowGreeting() {
    core::Ref<engine::TextAsset> greeting = engine::Resources::Load<engine::TextAsset>("Greeting");
    if (!greeting) {
        engine::EngineLog::LogError("demo: the text resource Greeting is missing from " +
                                    engine::Resources::Folder().string());
        return;
    }
    engine::EngineLog::Log("demo: text resource Greeting says: " + greeting->Text());
}

void DemoDirector::PlaceHeroes() {
    core::Ref<engine::ObjectTemplate> hero = engine::Resources::Load<engine::ObjectTemplate>("Templates/Hero");
    if (!hero) {
        engine::EngineLog::LogError("demo: the object template Templates/Hero is missing or broken");
        return;
    }
    // A failed copy ends the loop, but the exception stops here so that Start goes on to the
    // routine.
    try {
        for (const char* name : {"Hero 1", "Hero 2"}) {
            core::Ref<engine::GameObject> copy = hero->Create(GetTransform());
            copy->SetName(name);
            engine::Transform* weapon = copy->GetTransform()->Find("Weapon");
            engine::EngineLog::Log("demo: made " + copy->Name() + " from the template, with " +
                                   std::to_string(copy->Components().size()) + " components and a child " +
                                   (weapon ? weapon->Name() : std::string("(missing)")));
        }
    } catch (const core::Exception& failure) {
        engine::EngineLog::LogError("demo: " + failure.Message());
    }
}

// Maps the name used in InvokeRepeating and CancelInvoke to the member function; the three strings
// must stay the same. Other names go to the base class.
bool DemoDirector::InvokeMethod(std::string_view methodName) {
    if (methodName != "Tick") return ScriptBehaviour::InvokeMethod(methodName);
    Tick();
    return true;
}

void DemoDirector::Tick() {
    ++m_ticks;
    engine::EngineLog::Log("demo: repeating invoke Tick, run " + std::to_string(m_ticks));
    // The count is raised first, so runs 1 and 2 return here and run 3 cancels.
    if (m_ticks < kTicks) return;
    CancelInvoke("Tick");
    engine::EngineLog::Log("demo: Tick cancelled after " + std::to_string(kTicks) + " runs");
}

void DemoDirector::OnApplicationQuit() { engine::EngineLog::Log("demo: OnApplicationQuit, shutting down"); }

}  // namespace tarvix::app
