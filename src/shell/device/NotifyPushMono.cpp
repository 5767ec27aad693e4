// NotifyPushMono: scheduling and the opening message.

#include "shell/device/NotifyPushMono.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/core/Var.hpp"
#include "platform/device/JavaMessages.hpp"
#include "platform/device/PushService.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/device/SdkJson.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(NotifyPushMono, "NotifyPushMono", engine::ScriptBehaviour)

namespace {

std::optional<std::string> ExtrasJson(const LocalPushParams& params) {
    if (!params.extras) return std::nullopt;
    SdkJsonWriter writer;
    for (const auto& [key, value] : *params.extras) writer.Text(key, value);
    return writer.Finish();
}

std::string TextForm(const rapidjson::Value& value) {
    if (value.IsString()) return {value.GetString(), value.GetStringLength()};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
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
    push.ClearNotification(params.notifyId);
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
    openActiveParam.reset();
    return extras;
}

void NotifyPushMono::Start() {
    engine::GameObject* object = GetGameObject();
    device::JavaMessages::RegisterReceiver(*object);
    device::PushService::Current().Init(object->Name());
}

bool NotifyPushMono::ReceiveMessage(std::string_view method, const core::Var& argument) {
    if (method != "OnOpenNotification") return false;
    if (!argument.Is<std::string>()) return true;
    rapidjson::Document document;
    document.Parse(argument.Text().c_str());
    if (document.HasParseError() || !document.IsObject()) return true;
    if (!document.HasMember("extras") || !document["extras"].IsObject()) return true;
    const rapidjson::Value& extras = document["extras"];
    std::map<std::string, std::string> values;
    for (rapidjson::SizeType i = 0; i < extras.MemberCount(); ++i) {
        const auto& member = extras.MemberBegin()[i];
        values[std::string(member.name.GetString(), member.name.GetStringLength())] = TextForm(member.value);
    }
    openActiveParam = std::move(values);
    return true;
}

}  // namespace tarvix::shell
