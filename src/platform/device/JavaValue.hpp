// JavaValue: the typed values that cross the Java bridge (arguments, results, fields).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace tarvix::device {

// A Java object held by the bridge; the handle is opaque to the framework.
struct JavaObjectHandle {
    std::string className;  // the object's Java class
    uint64_t id = 0;        // the bridge's identity of the object
};
using JavaObject = std::shared_ptr<const JavaObjectHandle>;

// The result type a call asks for.
enum class JavaType : uint8_t { Void, Bool, Int, Long, Float, Double, String, Object };

// Null (also the Void result), a primitive, a text, or an object.
using JavaValue =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject>;

// The default of a result type: null, false, 0, the empty text or a null object.
JavaValue DefaultOf(JavaType type);
// Readable form for logs and test records: null, true, 42, "text", <Class#id>.
std::string Describe(const JavaValue& value);

}  // namespace tarvix::device
