// RuvoSDKCallback: message names and their effects.

#include "shell/device/RuvoSDKCallback.hpp"

#include "platform/core/Var.hpp"
#include "platform/device/JavaMessages.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Screen.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/JavaCalls.hpp"
#include "shell/device/RuvoSDKInterface.hpp"

namespace tarvix::shell {

// Turns the SDK's named messages into events on the SDK interface and a few static values.
// InitCallback must run first: it finds or makes the scene object and its component, then
// registers the object for messages. ReceiveMessage picks the effect by name, and the handlers
// parse the text before raising anything.
TARVIX_DEFINE_TYPE(RuvoSDKCallback, "RuvoSDKCallback", engine::ScriptBehaviour)

std::mutex RuvoSDKCallback::_lock;

namespace {

// An argument that is no string becomes empty text, which the JSON and number parsers then reject.
std::string ArgumentText(const core::Var& argument) {
    return argument.Is<std::string>() ? argument.Text() : std::string();
}

}  // namespace

RuvoSDKCallback* RuvoSDKCallback::InitCallback() {
    // Held over both the check and the creation, so two callers cannot each make a receiver.
    std::lock_guard guard(_lock);
    if (instance != nullptr) return instance;
    engine::GameObject* object = engine::GameObject::Find(kObjectName);
    // Keeps a newly made object referenced until the function ends, while the code below works
    // through the raw pointer.
    core::Ref<engine::GameObject> created;
    if (object == nullptr) {
        created = core::MakeRef<engine::GameObject>(std::string(kObjectName));
        object = created.get();
        engine::EngineObject::DontDestroyOnLoad(object);
    }
    auto* receiver = object->GetComponent<RuvoSDKCallback>();
    // A found object may already carry the component; adding another would give it two receivers.
    if (receiver == nullptr) receiver = object->AddComponent<RuvoSDKCallback>().get();
    instance = receiver;
    device::JavaMessages::RegisterReceiver(*object);
    return instance;
}

void RuvoSDKCallback::Reset() {
    std::lock_guard guard(_lock);
    // The scene object is not destroyed here, so a later InitCallback can find it by name, reuse
    // its component and register it again.
    instance = nullptr;
    bInitComplete = false;
    device::JavaMessages::UnregisterReceiver(kObjectName);
}

void RuvoSDKCallback::HandleDestroying() {
    // The comparison keeps the destruction of some other component of this type from dropping the
    // current receiver.
    if (instance == this) instance = nullptr;
    engine::ScriptBehaviour::HandleDestroying();
}

bool RuvoSDKCallback::ReceiveMessage(std::string_view method, const core::Var& argument) {
    std::string text = ArgumentText(argument);
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    if (method == "OnInitSuc") {
        OnInitSuc();
    } else if (method == "OnLoginSuc") {
        OnLoginSuc(text);
    } else if (method == "OnSwitchLogin" || method == "OnLogout") {
        // Both messages raise the same event, so handlers cannot tell an account switch from a
        // logout.
        sdk.OnLogout.Raise();
    } else if (method == "OnPaySuc") {
        sdk.OnPaySuc.Raise();
    } else if (method == "OnRequestPermissionSuc") {
        OnRequestPermissionSuc(text);
    } else if (method == "OnGetNotchScreenSuc") {
        OnGetNotchScreenSuc(text);
    } else if (method == "OnGetNotchScreenSucEx") {
    } else if (method == "OnGetOaidSuc") {
        AndroidTool::sOAID = text;
    } else if (method == "OnDidReceiveMemoryWarning") {
        // Calling an empty std::function would throw, and the hook may not be set yet.
        if (onMemoryWarning) onMemoryWarning();
    } else {
        return false;
    }
    return true;
}

void RuvoSDKCallback::OnInitSuc() {
    // Set before the event, so handlers that read the flag already see true.
    bInitComplete = true;
    RuvoSDKInterface::Instance().OnInitSuc.Raise();
}

void RuvoSDKCallback::OnLoginSuc(std::string_view json) {
    std::optional<LoginResult> result = LoginResult::Parse(json);
    // An answer that is no JSON object raises neither login event.
    if (!result) return;
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    // Each event is raised only when it has handlers of its own.
    if (result->isSwitchAccount) {
        sdk.OnSwitchSuc.Raise(*result);
    } else {
        sdk.OnLoginSuc.Raise(*result);
    }
}

void RuvoSDKCallback::OnRequestPermissionSuc(std::string_view code) {
    if (auto parsed = ParseDecimalInt32(code))
        RuvoSDKInterface::Instance().OnRequestPermissionSuc.Raise(*parsed);
}

void RuvoSDKCallback::OnGetNotchScreenSuc(std::string_view code) {
    RuvoSDKInterface& sdk = RuvoSDKInterface::Instance();
    // "1" leaves full screen and informs the SDK before the event is raised with 1; a code such as
    // "0" goes straight to the event.
    if (code == "1") {
        engine::Screen::SetFullScreen(false);
        sdk.setHasTransparentTitleNotchScreen();
    }
    if (auto parsed = ParseDecimalInt32(code)) sdk.OnGetNotchScreenSuc.Raise(*parsed);
}

}  // namespace tarvix::shell
