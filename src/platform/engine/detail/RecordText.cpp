/*
 * Turns comma-separated numbers into a boxed vector, colour or rectangle. ParseRecordText picks
 * the record by type and asks Numbers for as many floats as it holds, and Numbers throws when it
 * gathered another count.
 */
#include "platform/engine/detail/RecordText.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "platform/core/Boxed.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::engine::detail {
namespace {

std::vector<float> Numbers(std::string_view text, size_t count, const core::Type& type) {
    std::vector<float> numbers;
    while (true) {
        size_t comma = text.find(',');
        // After the last comma `comma` is npos and substr takes the whole rest, so "1,2,3" yields
        // "1", "2" and "3".
        std::string_view part = text.substr(0, comma);
        float value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size() || part.empty()) break;
        numbers.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // "1, 2" stops at the space, which from_chars does not skip, leaving one number where Vector2
    // needs two, so it throws.
    if (numbers.size() != count) {
        throw core::Exception(
            core::ExceptionKind::Format,
            type.FullName() + " needs " + std::to_string(count) + " numbers separated by commas");
    }
    return numbers;
}

}  // namespace

std::optional<core::Var> ParseRecordText(std::string_view text, const core::Type& type) {
    using core::Box;
    // Types are compared by address, which relies on TypeOf answering the same object for a type
    // each time.
    if (&type == &core::TypeOf<core::Vector2>()) {
        auto n = Numbers(text, 2, type);
        return core::Var(Box(core::Vector2(n[0], n[1])));
    }
    if (&type == &core::TypeOf<core::Vector3>()) {
        auto n = Numbers(text, 3, type);
        return core::Var(Box(core::Vector3(n[0], n[1], n[2])));
    }
    if (&type == &core::TypeOf<core::Vector4>()) {
        auto n = Numbers(text, 4, type);
        return core::Var(Box(core::Vector4(n[0], n[1], n[2], n[3])));
    }
    // Alpha is required too: "1,0,0" throws.
    if (&type == &core::TypeOf<core::Color>()) {
        auto n = Numbers(text, 4, type);
        return core::Var(Box(core::Color(n[0], n[1], n[2], n[3])));
    }
    if (&type == &core::TypeOf<core::Rect>()) {
        auto n = Numbers(text, 4, type);
        return core::Var(Box(core::Rect{n[0], n[1], n[2], n[3]}));
    }
    return std::nullopt;
}

}  // namespace tarvix::engine::detail
