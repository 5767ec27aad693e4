/*
 * Checks requests to destroy, keep or copy an engine object, then passes them on. Destroy only
 * queues the object with a due time, while DestroyImmediate runs the virtual DestroyNow before it
 * returns. Instantiate hands over to the virtual CloneObject, so derived types decide how they are
 * destroyed and copied.
 */
#include "platform/engine/EngineObject.hpp"

#include <atomic>

#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/DestroyQueue.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MainThread.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(EngineObject, "Engine.Object", core::Object)

std::string EngineObject::ToString() const { return Name() + " (" + GetType().FullName() + ")"; }

namespace {

// A Transform goes only with its scene object.
void CheckDestroyable(const EngineObject& object) {
    if (object.GetType().Is(Transform::StaticType())) {
        // Thrown before anything is queued or destroyed, so a refused request leaves the object as
        // it was.
        throw core::Exception(
            core::ExceptionKind::InvalidOperation,
            "a Transform cannot be destroyed on its own; destroy its object " + object.Name());
    }
}

}  // namespace

void EngineObject::Destroy(EngineObject* object, float delaySeconds) {
    TARVIX_ASSERT_MAIN_THREAD("Destroy");
    if (!IsAlive(object)) return;
    CheckDestroyable(*object);
    // A negative or NaN delay fails the comparison and counts as zero. At scaled time 30, a delay
    // of 1.5 is due at 31.5 and a delay of -2 at 30.
    double delay = delaySeconds > 0 ? delaySeconds : 0.0;
    detail::DestroyQueue::Instance().Add(*object, Time::ScaledTimeExact() + delay);
}

void EngineObject::DestroyImmediate(EngineObject* object) {
    TARVIX_ASSERT_MAIN_THREAD("DestroyImmediate");
    if (!IsAlive(object)) return;
    CheckDestroyable(*object);
    // DestroyNow may release the last other reference to the object, which has to outlive its own
    // member call.
    core::Ref<EngineObject> keepAlive(object);
    object->DestroyNow();
}

void EngineObject::DontDestroyOnLoad(EngineObject* object) {
    if (!IsAlive(object)) return;
    GameObject* owner = object->OwningGameObject();
    if (!owner) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "DontDestroyOnLoad needs a scene object or a component");
    }
    // The test applies to the owner, so a component on a child object is refused as well.
    if (owner->GetTransform()->Parent()) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "DontDestroyOnLoad only works for root scene objects: " + owner->Name());
    }
    SceneManager::MakePersistent(*owner);
}

core::Ref<EngineObject> EngineObject::Instantiate(const EngineObject& original, Transform* parent,
                                                  bool worldPositionStays) {
    TARVIX_ASSERT_MAIN_THREAD("Instantiate");
    if (original.IsDestroyed()) {
        throw core::Exception(core::ExceptionKind::Argument, "cannot instantiate a destroyed object");
    }
    // A null parent is accepted and handed on to CloneObject as it is.
    if (parent && parent->IsDestroyed()) {
        throw core::Exception(core::ExceptionKind::Argument, "cannot instantiate under a destroyed parent");
    }
    return original.CloneObject(parent, worldPositionStays);
}

int32_t EngineObject::NextInstanceId() {
    // The atomic increment gives concurrent callers different numbers, and the first one is 1.
    static std::atomic<int32_t> last{0};
    return ++last;
}

void EngineObject::DestroyNow() { MarkDestroyed(); }

core::Ref<EngineObject> EngineObject::CloneObject(Transform*, bool) const {
    // Reached by types that do not override CloneObject, which therefore cannot be instantiated.
    throw core::Exception(core::ExceptionKind::Argument, "cannot instantiate " + GetType().FullName());
}

}  // namespace tarvix::engine
