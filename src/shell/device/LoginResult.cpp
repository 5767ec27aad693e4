// LoginResult: parsing the login JSON.

#include "shell/device/LoginResult.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "shell/device/JavaCalls.hpp"

namespace tarvix::shell {
namespace {

std::string TextForm(const rapidjson::Value& value) {
    if (value.IsString()) return {value.GetString(), value.GetStringLength()};
    if (value.IsBool()) return value.GetBool() ? "true" : "false";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<LoginResult> LoginResult::Parse(std::string_view json) {
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) return std::nullopt;
    LoginResult result;
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
        const auto& member = document.MemberBegin()[i];
        if (member.value.IsNull()) continue;
        std::string_view key(member.name.GetString(), member.name.GetStringLength());
        std::string text = TextForm(member.value);
        if (key == "isSwitchAccount") {
            if (member.value.IsBool()) {
                result.isSwitchAccount = member.value.GetBool();
            } else if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
                result.isSwitchAccount = EqualsIgnoringCase(text, "true");
            }
        } else if (key == "userId") {
            result.userId = text;
        } else if (key == "username") {
            result.username = text;
        } else if (key == "loginSign") {
            result.loginSign = text;
        } else if (key == "age") {
            if (auto age = ParseDecimalInt32(text)) result.age = *age;
        } else if (key == "rawData") {
            result.rawData = text;
        } else if (key == "realName") {
            result.realName = text;
        } else if (key == "idCard") {
            result.idCard = text;
        }
    }
    return result;
}

}  // namespace tarvix::shell
