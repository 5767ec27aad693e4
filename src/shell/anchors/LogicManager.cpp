// LogicManager: the cached look-ups.
#include "shell/anchors/LogicManager.hpp"

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::shell {

// Gives static access to fixed objects of the scene and to a voice-message manager that is made on
// demand. Every accessor first tries the handle kept in one shared Anchors record and searches or
// builds only when that fails. The layers depend on the canvas and reach it through Canvas(), so
// they can be asked for in any order. The speech manager also needs a factory, which must be set
// before the first call that is to succeed.
TARVIX_DEFINE_TYPE(LogicManager, "LogicManager", Manager)

namespace {

// Scene objects are held weakly, so the cache does not keep them alive; speechManager is a strong
// reference and lives until Reset.
struct Anchors {
    core::WeakRef<engine::GameObject> canvas, backLayer, topLayer;
    core::WeakRef<engine::Camera> uiCamera;
    core::Ref<core::Object> speechManager;
    LogicManager::SpeechFactory speechFactory;
    bool reportedNoSpeech = false;
};

// A function-local static, so the record is built on first use and does not depend on the
// initialization order of other files.
Anchors& anchors() {
    static Anchors state;
    return state;
}

template <class T>
T* cached(const core::WeakRef<T>& cache) {
    // Two checks are needed: Lock comes back empty once the object is gone, and IsAlive rejects
    // one that is still referenced but already destroyed in the engine. The result is a plain
    // pointer that owns nothing.
    core::Ref<T> held = cache.Lock();
    return engine::EngineObject::IsAlive(held.get()) ? held.get() : nullptr;
}

engine::GameObject* layer(core::WeakRef<engine::GameObject>& cache, std::string_view name) {
    if (engine::GameObject* held = cached(cache)) return held;
    engine::GameObject* canvas = LogicManager::Canvas();
    // A missing canvas or child returns before the cache is written, so the next call simply
    // searches again.
    if (!canvas) return nullptr;
    engine::Transform* child = canvas->GetTransform()->Find(name);
    if (!child) return nullptr;
    cache = core::WeakRef<engine::GameObject>(child->GetGameObject());
    return child->GetGameObject();
}

}  // namespace

engine::GameObject* LogicManager::Canvas() {
    Anchors& state = anchors();
    if (engine::GameObject* held = cached(state.canvas)) return held;
    engine::GameObject* found = engine::GameObject::Find("Canvas");
    // A failed search stores an empty reference, which cached() reports as null, so absence is not
    // remembered.
    state.canvas = core::WeakRef<engine::GameObject>(found);
    return found;
}

engine::Camera* LogicManager::UiCamera() {
    Anchors& state = anchors();
    if (engine::Camera* held = cached(state.uiCamera)) return held;
    engine::GameObject* owner = engine::GameObject::Find("UICamera");
    engine::Camera* camera = owner ? owner->GetComponent<engine::Camera>() : nullptr;
    state.uiCamera = core::WeakRef<engine::Camera>(camera);
    return camera;
}

engine::GameObject* LogicManager::BackLayer() { return layer(anchors().backLayer, "BackLayer"); }
engine::GameObject* LogicManager::TopLayer() { return layer(anchors().topLayer, "TopLayer"); }

core::Object* LogicManager::SpeechManager() {
    Anchors& state = anchors();
    // An existing manager is returned before the factory is looked at, so a factory set later has
    // no effect on it until Reset.
    if (state.speechManager) return state.speechManager.get();
    if (!state.speechFactory) {
        // The flag limits the warning to one, however often scripts ask; Reset clears it.
        if (!state.reportedNoSpeech)
            engine::EngineLog::LogWarning(
                "LogicManager.SpeechManager: no voice-message manager is installed");
        state.reportedNoSpeech = true;
        return nullptr;
    }
    auto speech = core::MakeRef<engine::GameObject>("Speech");
    // Keeps the object across scene loads, to match the manager, which is cached for longer than
    // one scene.
    engine::EngineObject::DontDestroyOnLoad(speech.get());
    state.speechManager = state.speechFactory(*speech);
    return state.speechManager.get();
}

void LogicManager::SetSpeechFactory(SpeechFactory factory) { anchors().speechFactory = std::move(factory); }

void LogicManager::Reset() {
    // The factory is moved out first because assigning a fresh record would drop it; put back, it
    // lets the next SpeechManager call build a new manager.
    SpeechFactory factory = std::move(anchors().speechFactory);
    anchors() = Anchors{};
    anchors().speechFactory = std::move(factory);
    sAccountId.clear();
    sCharID.assign(1, '0');  // not = "0": g++ 12 warns falsely (-Wrestrict) on that form
}

}  // namespace tarvix::shell
