// RuvoSDKCallback: the receiver of the publisher SDK's messages, on the persistent scene object
// "(ruvosdk_callback)"; it parses them and raises the SDK interface's result events.
#pragma once

#include <functional>
#include <mutex>
#include <string_view>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

class RuvoSDKCallback final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(RuvoSDKCallback)

public:
    static constexpr std::string_view kObjectName = "(ruvosdk_callback)";

    // The receiver; null until InitCallback.
    static inline RuvoSDKCallback* instance = nullptr;
    // True once the SDK reported its initialisation.
    static inline bool bInitComplete = false;
    // Runs the entry component's low-memory handling; set by the entry component.
    static inline std::function<void()> onMemoryWarning;

    // Finds the receiver on the scene object of that name, or creates the object (persistent across
    // scene loads) with the receiver. Guarded by a lock; the receiver is made once.
    static RuvoSDKCallback* InitCallback();
    // Forgets the receiver and the initialisation flag (tests).
    static void Reset();

    bool ReceiveMessage(std::string_view method, const core::Var& argument) override;

protected:
    void HandleDestroying() override;

private:
    static std::mutex _lock;  // guards the creation of the receiver

    void OnInitSuc();
    void OnLoginSuc(std::string_view json);
    void OnRequestPermissionSuc(std::string_view code);
    void OnGetNotchScreenSuc(std::string_view code);
};

}  // namespace tarvix::shell
