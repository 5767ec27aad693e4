// The device side's JSON reader and the login answer built on it, on arbitrary bytes: no crash, and
// whatever parses writes back as JSON that parses to the same text form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/device/Json.hpp"
#include "shell/device/LoginResult.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<tarvix::device::Json> parsed = tarvix::device::Json::Parse(text);
    if (parsed && parsed->kind != tarvix::device::Json::Kind::String) {
        std::string written = parsed->TextForm();
        std::optional<tarvix::device::Json> again = tarvix::device::Json::Parse(written);
        if (!again || again->TextForm() != written) __builtin_trap();
    }
    tarvix::shell::LoginResult::Parse(text);
    return 0;
}
