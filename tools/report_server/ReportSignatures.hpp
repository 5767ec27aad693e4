// ReportSignatures: the signatures the report services expect, computed the server's own way.
#pragma once

#include <string>
#include <string_view>

namespace report_server {

// Lower-case hexadecimal MD5 of the bytes.
std::string Md5Lower(std::string_view bytes);
// Version query: MD5 of the MD5 of key, time and random.
std::string VersionSignature(std::string_view key, std::string_view time, std::string_view random);
// Telemetry record: MD5 of app id, time and key.
std::string RecordSignature(std::string_view appId, std::string_view time, std::string_view key);

}  // namespace report_server
