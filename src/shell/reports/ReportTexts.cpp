// ReportTexts: record layouts, escaping and signatures.

#include "shell/reports/ReportTexts.hpp"

#include <array>

#include "platform/core/JsonString.hpp"
#include "platform/core/Var.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/web/WebForm.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {
namespace {

// Builds the JSON records, MD5 signatures and query address of the shell's telemetry and version
// check. Settings, account and device values are read at the moment of each call, so a text
// reflects the state at that time. RigTemplate and RigRecord meet by position alone: the template
// numbers its fields and the record supplies values in the same order. A signature covers the time
// sent beside it, and for the version query the random number too, so these must be the same
// values in both places.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "name":"value" pairs joined with commas inside braces; values are escaped.
std::string JsonRecord(std::initializer_list<std::pair<std::string_view, std::string>> fields) {
    std::string text = "{";
    for (const auto& [name, value] : fields) {
        // A size of 1 means that just the opening brace is there, so the first pair gets no comma
        // before it.
        if (text.size() > 1) text += ',';
        text += '"';
        text += name;
        text += "\":\"";
        // Names go in unescaped because callers pass literals; a name with a quote or backslash
        // would break the record.
        text += core::json::Escape(value);
        text += '"';
    }
    return text + "}";
}

// Width first, joined with an asterisk: a screen of 1920 by 1080 gives "1920*1080".
std::string Resolution() {
    return std::to_string(engine::Screen::Width()) + "*" + std::to_string(engine::Screen::Height());
}

}  // namespace

// The parts are joined without separators before hashing: app id 12, time 345 and key "k" hash the
// text "12345k". The receiver has to join them in the same order to get the same digest.
std::string ReportTexts::RecordSign(uint32_t appId, int64_t time, std::string_view key) {
    return Lower(Util::GetMD5Str(std::to_string(appId) + std::to_string(time) + std::string(key)));
}

// Here the key comes first: key "k", time 100 and random 7 give "k1007". The inner digest is
// lowered before it is hashed again, since upper-case digits would produce a different outer
// digest.
std::string ReportTexts::VersionSign(std::string_view key, int64_t time, int32_t random) {
    std::string base = std::string(key) + std::to_string(time) + std::to_string(random);
    return Lower(Util::GetMD5Str(Lower(Util::GetMD5Str(base))));
}

std::string ReportTexts::RigTemplate() {
    // A field's index here is its placeholder number, so inserting or moving a name requires the
    // same change in the values array of RigRecord.
    static constexpr std::array<std::string_view, 21> kFields = {"log_type",
                                                                 "appid",
                                                                 "group_id",
                                                                 "channel_id",
                                                                 "date",
                                                                 "version",
                                                                 "device_operators",
                                                                 "device_os_ver",
                                                                 "device_net_info",
                                                                 "device_name",
                                                                 "device_resolution",
                                                                 "device_id",
                                                                 "sign",
                                                                 "user_id",
                                                                 "role_id",
                                                                 "mark",
                                                                 "mark_value",
                                                                 "state",
                                                                 "server_id",
                                                                 "mark_nums",
                                                                 "ver"};
    // The outer braces are doubled because this text goes through TextFormat::Format, where single
    // braces enclose placeholders; the filled record has one brace at each end.
    std::string text = "{{";
    for (size_t i = 0; i < kFields.size(); ++i) {
        if (i > 0) text += ',';
        // Index 0 gives "log_type":"{0}" and index 20 gives "ver":"{20}"; the quotes are part of
        // the template, so every value ends up as a JSON string, numbers included.
        text += "\"" + std::string(kFields[i]) + "\":\"{" + std::to_string(i) + "}\"";
    }
    return text + "}}";
}

std::string ReportTexts::ActiveRecord(uint32_t appId, int64_t time, std::string_view sign) {
    // The signature is made by the caller, who must sign the same app id and time as passed here.
    // This record goes straight through JsonRecord, so its braces are single and its values are
    // escaped there.
    return JsonRecord({{"log_type", "active"},
                       {"appid", std::to_string(appId)},
                       {"group_id", Util::GetGroup()},
                       {"server_id", "0"},
                       {"channel_id", Util::GetChannel()},
                       {"date", std::to_string(time)},
                       {"version", std::to_string(SystemDefine::version)},
                       {"device_operators", Util::GetDeviceOperators()},
                       {"device_os_ver", Util::GetOsVer()},
                       {"device_net_info", Util::GetNetStr()},
                       {"device_name", Util::GetDeviceModelName()},
                       {"device_resolution", Resolution()},
                       {"device_id", Util::GetDeviceId()},
                       {"sign", std::string(sign)}});
}

std::string ReportTexts::RigKey(int32_t mark, int32_t state, int32_t markNum, std::string_view markValue) {
    // Mark 12, state 1, number 0 and value "a" give "Ri1210a". The key identifies an event across
    // runs of an installation, so a changed layout would make old events look new.
    return "Ri" + std::to_string(mark) + std::to_string(state) + std::to_string(markNum) +
           std::string(markValue);
}

std::string ReportTexts::VersionUrl(int64_t time, int32_t random) {
    // Time and random are signed and also sent in clear as the last two arguments, so the receiver
    // can recompute the signature. The format string refers to the arguments by position: channel
    // is 0, version 1, group 2, sign 3.
    std::string sign = VersionSign(SystemDefine::key, time, random);
    // The channel and group come from the SDK and the settings: encoded, they stay one value each.
    return TextFormat::Format(
        SystemDefine::versionFormatStr,
        {core::Var(web::EscapeUrl(Util::GetChannel())), core::Var(SystemDefine::version),
         core::Var(web::EscapeUrl(Util::GetGroup())), core::Var(sign), core::Var(time), core::Var(random)});
}

std::string ReportTexts::RigRecord(const std::string& rigTemplate, int32_t mark, std::string_view markValue,
                                   int32_t state, int32_t markNum, int64_t time) {
    // Must stay in the order of kFields in RigTemplate: the signature, for example, is element 12
    // here and "sign" is field 12 there.
    std::string values[] = {"rbi",
                            std::to_string(SystemDefine::appId),
                            Util::GetGroup(),
                            Util::GetChannel(),
                            std::to_string(time),
                            std::to_string(SystemDefine::version),
                            Util::GetDeviceOperators(),
                            Util::GetOsVer(),
                            Util::GetNetStr(),
                            Util::GetDeviceModelName(),
                            Resolution(),
                            Util::GetDeviceId(),
                            RecordSign(SystemDefine::appId, time, SystemDefine::key),
                            LogicManager::sAccountId,
                            LogicManager::sCharID,
                            std::to_string(mark),
                            std::string(markValue),
                            std::to_string(state),
                            std::to_string(SystemDefine::serverId),
                            std::to_string(markNum),
                            "1"};
    std::vector<core::Var> args;
    // Escaping happens before the values enter the template, because the template already holds
    // the surrounding quotes; a raw quote in markValue would end its string early.
    for (const std::string& value : values) args.emplace_back(core::json::Escape(value));
    return TextFormat::Format(rigTemplate, args);
}

std::string ReportTexts::GetVersionUrl() { return VersionUrl(Now(), engine::Random::Range(100000, 999999)); }

// An empty function means no replacement is installed, and the time then comes from Util.
int64_t ReportTexts::Now() { return unixTime ? unixTime() : Util::GetTimeStamp(); }

}  // namespace tarvix::shell
