// JavaValue: defaults and readable forms.

#include "platform/device/JavaValue.hpp"

namespace tarvix::device {

JavaValue DefaultOf(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return std::monostate{};
        case JavaType::Bool:
            return false;
        case JavaType::Int:
            return int32_t{0};
        case JavaType::Long:
            return int64_t{0};
        case JavaType::Float:
            return 0.0f;
        case JavaType::Double:
            return 0.0;
        case JavaType::String:
            return std::string();
        case JavaType::Object:
            return JavaObject{};
    }
    return std::monostate{};
}

std::string Describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return std::to_string(v); }
        std::string operator()(double v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const JavaObject& v) const {
            return v ? "<" + v->className + "#" + std::to_string(v->id) + ">" : "null";
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace tarvix::device
