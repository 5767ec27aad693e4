// LoginResult: parsing the login JSON.

#include "shell/device/LoginResult.hpp"

#include "platform/device/Json.hpp"
#include "shell/device/JavaCalls.hpp"

namespace tarvix::shell {
namespace {

// Turns the login answer into a LoginResult in one pass over the top-level members of a JSON
// object. Parse takes each value's text form, matches the key exactly and fills the field of that
// name; the comparison here serves the switch flag when it arrives as text. A field whose key is
// absent keeps its default, so an object without known keys still gives a result.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters by hand, so the locale has no influence and other bytes must match
        // exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<LoginResult> LoginResult::Parse(std::string_view json) {
    std::optional<device::Json> document = device::Json::Parse(json);
    if (!document || !document->IsObject()) return std::nullopt;
    LoginResult result;
    for (const auto& [key, value] : document->members) {
        // Without this skip a null would reach the fields as text instead of leaving them unset.
        if (value.kind == device::Json::Kind::Null) continue;
        std::string text = value.TextForm();
        if (key == "isSwitchAccount") {
            if (value.kind == device::Json::Kind::Bool) {
                result.isSwitchAccount = value.boolean;
            } else if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
                // "TRUE" gives true and "False" gives false; "1" matches neither and leaves the
                // flag as it was.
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
