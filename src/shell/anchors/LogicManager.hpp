// LogicManager: handles to the fixed scene objects of the user interface, the voice-message
// manager and the player's ids.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::shell {

// Never created: only its statics are used. Each handle is found by name on first use and again
// whenever the cached object was destroyed. Main thread only.
class LogicManager final : public Manager {
    TARVIX_OBJECT(LogicManager)

public:
    // Makes the voice-message manager on the persistent object "Speech" (which it gives an audio
    // source); filled by the voice subsystem.
    using SpeechFactory = std::function<core::Ref<core::Object>(engine::GameObject& speech)>;

    static engine::GameObject* Canvas();
    // The camera component of "UICamera", or null.
    static engine::Camera* UiCamera();
    // The child of "Canvas" of that name; only a found layer is cached.
    static engine::GameObject* BackLayer();
    static engine::GameObject* TopLayer();
    // Made on first use through the registered factory; null (logged once) while there is none.
    static core::Object* SpeechManager();
    static void SetSpeechFactory(SpeechFactory factory);

    static inline std::string sAccountId;     // the player's account id, set by scripts
    static inline std::string sCharID = "0";  // the player's role id, set by scripts

    // Forgets every cached handle and the ids (tests).
    static void Reset();
};

}  // namespace tarvix::shell
