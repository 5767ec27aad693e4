/*
 * Turns its object about the y axis at a steady rate, with the rate exposed as a named member
 * through the type's member table.
 */
#include "Spinner.hpp"

#include "platform/core/Members.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::app {

TARVIX_DEFINE_TYPE(Spinner, "Tarvix.Spinner", engine::ScriptBehaviour)

void Spinner::Register() {
    // StaticType gives a const type, so the cast is needed to add members. Both accessors downcast
    // self unchecked and must be given a Spinner.
    core::MemberTable& members = const_cast<core::Type&>(StaticType()).EditMembers();
    members.Add(
        {.name = "degreesPerSecond",
         .kind = core::MemberKind::Field,
         .type = &core::TypeOf<float>(),
         .get = [](core::Object* self) { return core::Var(static_cast<Spinner*>(self)->degreesPerSecond); },
         .set =
             [](core::Object* self, const core::Var& value) {
                 static_cast<Spinner*>(self)->degreesPerSecond = value.Get<float>();
             }});
    engine::ComponentRegistry::Register<Spinner>();
}

void Spinner::Start() {
    engine::EngineLog::Log("demo: " + GetGameObject()->Name() + " spins at " +
                           std::to_string(static_cast<int>(degreesPerSecond)) + " degrees per second");
}

void Spinner::Update() {
    engine::Transform* transform = GetTransform();
    core::Vector3 angles = transform->LocalEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees per
    // second, a 0.5 second frame adds 45.
    angles.y += degreesPerSecond * engine::Time::DeltaTime();
    transform->SetLocalEulerAngles(angles);
}

}  // namespace tarvix::app
