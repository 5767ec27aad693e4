// ReportTexts: the texts and signatures of the telemetry records and the version query.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvix::shell {

class ReportTexts {
public:
    ReportTexts() = delete;

    // Lower-case MD5 of app id, time and key (telemetry records).
    static std::string RecordSign(uint32_t appId, int64_t time, std::string_view key);
    // Lower-case MD5 of the lower-case MD5 of key, time and random (version query).
    static std::string VersionSign(std::string_view key, int64_t time, int32_t random);
    // The "rbi" template: 21 fields with the placeholders {0} to {20}.
    static std::string RigTemplate();
    // The "active" record, with every value as given.
    static std::string ActiveRecord(uint32_t appId, int64_t time, std::string_view sign);
    // The once-per-installation key of a client-mark event.
    static std::string RigKey(int32_t mark, int32_t state, int32_t markNum, std::string_view markValue);
    // The "rbi" record: the template filled with the event, the time, its signature and the current
    // settings and device values, every value escaped.
    static std::string RigRecord(const std::string& rigTemplate, int32_t mark, std::string_view markValue,
                                 int32_t state, int32_t markNum, int64_t time);
    // The version query address for the current settings, with this time and random value.
    static std::string VersionUrl(int64_t time, int32_t random);
    // A freshly signed version query: the current Unix time and a random value from 100000 to 999998.
    static std::string GetVersionUrl();

    // Unix seconds of the records and the version query; replaceable for tests.
    static inline std::function<int64_t()> unixTime;
    static int64_t Now();
};

}  // namespace tarvix::shell
