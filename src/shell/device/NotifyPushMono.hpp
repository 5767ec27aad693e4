// NotifyPushMono: local notifications through the push SDK, and the extras of the notification
// that opened the application.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/ScriptBehaviour.hpp"
#include "shell/device/LocalPushParams.hpp"

namespace tarvix::shell {

// Added by the entry component to its own scene object; the push SDK sends its messages to that
// object. Main thread only.
class NotifyPushMono final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(NotifyPushMono)

public:
    // The extras of the opening notification, each value in its text form; none until one arrives.
    static inline std::optional<std::map<std::string, std::string>> openActiveParam;

    // Clears a pending notification with the same id, then schedules by delay (timeInterval above 0)
    // or by date, with style 0 and the extras as a JSON object text (none without extras).
    static void AddLocalPushNotification(const LocalPushParams& params);
    // The opening extras once; nothing on later calls until another notification opens the application.
    static std::optional<std::map<std::string, std::string>> TakeOpenActiveParam();

    // Initialises the push SDK with this object's name.
    void Start() override;
    // "OnOpenNotification"(JSON): a JSON object whose "extras" is an object replaces openActiveParam.
    bool ReceiveMessage(std::string_view method, const core::Var& argument) override;
};

}  // namespace tarvix::shell
