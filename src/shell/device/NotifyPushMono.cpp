// NotifyPushMono: scheduling and the opening message.

#include "shell/device/NotifyPushMono.hpp"

#include "platform/core/Var.hpp"
#include "platform/device/JavaMessages.hpp"
#include "platform/device/Json.hpp"
#include "platform/device/PushService.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/device/SdkJson.hpp"

namespace tarvix::shell {

// Schedules local notifications and keeps the extras of the one that opened the application until
// somebody takes them. Start makes the scene object reachable for messages and gives its name to
// the push service; ReceiveMessage then stores the parsed extras in the static openActiveParam,
// and TakeOpenActiveParam empties it. Scheduling is static and uses no component state.
TARVIX_DEFINE_TYPE(NotifyPushMono, "NotifyPushMono", engine::ScriptBehaviour)

namespace {

std::optional<std::string> ExtrasJson(const LocalPushParams& params) {
    // Absent extras stay absent, while an empty list still goes through the writer and yields a
    // text.
    if (!params.extras) return std::nullopt;
    SdkJsonWriter writer;
    for (const auto& [key, value] : *params.extras) writer.Text(key, value);
    return writer.Finish();
}

}  // namespace

void NotifyPushMono::AddLocalPushNotification(const LocalPushParams& params) {
    device::ScheduledNotification notification;
    notification.builderId = 0;
    notification.content = params.content;
    notification.title = params.title;
    notification.notifyId = params.notifyId;
    notification.extras = ExtrasJson(params);
    device::PushService& push = device::PushService::Current();
    // Must come before scheduling: clearing by this id afterwards would hit the new request as
    // well.
    push.ClearNotification(params.notifyId);
    // A delay of 0 or below selects the date. With a delay of 60 the date fields of the request
    // are not copied at all.
    if (params.timeInterval > 0) {
        notification.delay = params.timeInterval;
        push.ScheduleByDelay(notification);
    } else {
        notification.year = params.year;
        notification.month = params.month;
        notification.day = params.day;
        notification.hour = params.hour;
        notification.minute = params.minute;
        notification.second = params.second;
        push.ScheduleByDate(notification);
    }
}

std::optional<std::map<std::string, std::string>> NotifyPushMono::TakeOpenActiveParam() {
    std::optional<std::map<std::string, std::string>> extras = std::move(openActiveParam);
    // A moved-from optional still counts as holding a value, so without this reset the next call
    // would return a leftover map instead of nothing.
    openActiveParam.reset();
    return extras;
}

void NotifyPushMono::Start() {
    engine::GameObject* object = GetGameObject();
    // Registered before Init, so the receiver is already known when the SDK learns the name and
    // may start sending.
    device::JavaMessages::RegisterReceiver(*object);
    device::PushService::Current().Init(object->Name());
}

bool NotifyPushMono::ReceiveMessage(std::string_view method, const core::Var& argument) {
    // The return value says whether the message name is known, not whether its content was usable;
    // malformed content returns true and leaves earlier extras in place.
    if (method != "OnOpenNotification") return false;
    if (!argument.Is<std::string>()) return true;
    std::optional<device::Json> document = device::Json::Parse(argument.Text());
    if (!document || !document->IsObject()) return true;
    const device::Json* extras = document->Find("extras");
    if (extras == nullptr || !extras->IsObject()) return true;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : extras->members) values[key] = value.TextForm();
    // Replaces the whole map rather than merging. An empty "extras" object is stored as an empty
    // map, which differs from none.
    openActiveParam = std::move(values);
    return true;
}

}  // namespace tarvix::shell
