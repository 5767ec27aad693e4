// JavaCalls: guarded calls and result reads.

#include "shell/device/JavaCalls.hpp"

#include <charconv>

#include "platform/engine/EngineLog.hpp"

namespace tarvix::shell {
namespace {

// Keeps failures of Java calls away from callers: each call runs inside Guarded, which logs an
// exception derived from std::exception and returns the default of the requested result type. The
// As readers then unpack the returned variant without throwing, giving a fallback when it holds
// another type. A caller therefore cannot tell a failed call from one that really returned the
// default, except by the log.
template <class Call>
device::JavaValue Guarded(std::string_view what, device::JavaType result, Call call) {
    try {
        return call();
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError("Java call " + std::string(what) + " failed: " + failure.what());
        return device::DefaultOf(result);
    }
}

}  // namespace

device::JavaValue SafeCallStatic(std::string_view className, std::string_view method,
                                 const std::vector<device::JavaValue>& args, device::JavaType result) {
    // The class and method are joined with a dot only to name the call in the error log.
    return Guarded(std::string(className) + "." + std::string(method), result,
                   [&] { return device::JavaBridge::Current().CallStatic(className, method, args, result); });
}

device::JavaValue SafeCall(const device::JavaObject& target, std::string_view method,
                           const std::vector<device::JavaValue>& args, device::JavaType result) {
    return Guarded(method, result,
                   [&] { return device::JavaBridge::Current().Call(target, method, args, result); });
}

// Gives null when the read fails, so callers have to expect a null activity.
device::JavaObject SafeCurrentActivity() {
    return AsObject(Guarded("currentActivity", device::JavaType::Object, [] {
        return device::JavaBridge::Current().GetStatic(device::kPlayerClass, "currentActivity",
                                                       device::JavaType::Object);
    }));
}

// Reads the exact type without converting: an int32_t of 1 gives false.
bool AsBool(const device::JavaValue& value) {
    const bool* flag = std::get_if<bool>(&value);
    return flag != nullptr && *flag;
}

int32_t AsInt(const device::JavaValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) return *number;
    return 0;
}

std::optional<std::string> AsText(const device::JavaValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

device::JavaObject AsObject(const device::JavaValue& value) {
    if (const device::JavaObject* object = std::get_if<device::JavaObject>(&value)) return *object;
    return nullptr;
}

// Accepts a whole decimal number with blanks around it: " +42 " gives 42, while "42x", an empty
// text and 2147483648 give nullopt.
std::optional<int32_t> ParseDecimalInt32(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars does not take a leading plus, so it is removed first; a minus is left for it to
    // read.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, since from_chars succeeds on "42x" after reading
    // 42.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace tarvix::shell
