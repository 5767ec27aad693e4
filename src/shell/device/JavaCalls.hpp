// JavaCalls: Java-bridge calls that never throw into the caller, and typed reads of their results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/JavaBridge.hpp"

namespace tarvix::shell {

// Each runs the call on the installed bridge; a failure is logged as an error naming `what` and the
// result type's default comes back.
device::JavaValue SafeCallStatic(std::string_view className, std::string_view method,
                                 const std::vector<device::JavaValue>& args, device::JavaType result);
device::JavaValue SafeCall(const device::JavaObject& target, std::string_view method,
                           const std::vector<device::JavaValue>& args, device::JavaType result);
// The current activity, or null (logged) when it cannot be fetched.
device::JavaObject SafeCurrentActivity();

bool AsBool(const device::JavaValue& value);
int32_t AsInt(const device::JavaValue& value);
// Null for a Java null.
std::optional<std::string> AsText(const device::JavaValue& value);
device::JavaObject AsObject(const device::JavaValue& value);

// A decimal 32-bit integer with optional sign and surrounding blanks; nothing otherwise.
std::optional<int32_t> ParseDecimalInt32(std::string_view text);

}  // namespace tarvix::shell
