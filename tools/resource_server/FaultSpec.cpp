/*
 * Builds one Fault from comma-separated parts, each tried as a bare word, then as a status number,
 * then as key=value. Parts add up and a later one overrides an earlier one for the same field, so
 * "404,500" leaves 500. The first part that fits nothing ends the parse.
 */
#include "FaultSpec.hpp"

#include <charconv>
#include <sstream>

namespace tarvix::tools {

namespace {

// The whole text must be a number of zero or more: "12x", "-1", empty text and values too large
// for 64 bits fail.
bool ParseInt(const std::string& text, int64_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

std::optional<Fault> ParseFaultSpec(const std::string& spec, std::string& error) {
    Fault fault;
    std::stringstream parts(spec);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::string key = part.substr(0, part.find('='));
        std::string value = part.find('=') == std::string::npos ? "" : part.substr(part.find('=') + 1);
        int64_t n = 0;
        if (part == "short") {
            fault.shortBody = true;
        } else if (part == "flip") {
            fault.flipBytes = true;
        } else if (value.empty() && ParseInt(part, n) && n >= 100 && n < 600) {
            // Only a bare number from 100 to 599 counts as a status.
            fault.status = static_cast<int>(n);
        } else if (key == "delay" && ParseInt(value, n)) {
            fault.delayMs = static_cast<int>(n);
        } else if (key == "rate" && ParseInt(value, n) && n > 0) {
            // Zero is refused, as a rate must be at least one byte per second.
            fault.bytesPerSecond = n;
        } else if (key == "fail" && ParseInt(value, n)) {
            fault.failFirst = static_cast<int>(n);
        } else {
            error = "unknown fault '" + part + "'";
            return std::nullopt;
        }
    }
    return fault;
}

}  // namespace tarvix::tools
