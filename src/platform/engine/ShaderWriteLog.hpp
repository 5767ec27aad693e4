// ShaderWriteLog: the ordered log of every frame's shader writes, global values and keywords and
// material values and keywords alike, kept for the current and the previous frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::engine {

class Texture;

// What received a write.
enum class ShaderWriteSource : uint8_t { Global, Material };

// Which writes a read of the log gives.
enum class ShaderWriteFilter : uint8_t { Globals, Materials, All };

// One write, as the log keeps it.
struct ShaderGlobalWrite {
    int64_t frame;     // Time::FrameCount() when written
    std::string name;  // global: "<property>"; material: "<material name>.<property>"
    // "float 1.5", "vector (1, 2, 3, 4)", "vectors [(1, 2, 3, 4), ...]", "color (r, g, b, a)", "matrix (16
    // values column after column)", "texture name" ("texture none" for null), "keyword on" or "keyword off".
    std::string value;
    ShaderWriteSource source = ShaderWriteSource::Global;

    friend bool operator==(const ShaderGlobalWrite&, const ShaderGlobalWrite&) = default;
};

// The receiver of a write: a global property or keyword, or one of a material.
struct ShaderWriteTarget {
    static ShaderWriteTarget Global(std::string_view name) { return {ShaderWriteSource::Global, {}, name}; }
    static ShaderWriteTarget OfMaterial(std::string_view material, std::string_view property) {
        return {ShaderWriteSource::Material, material, property};
    }

    ShaderWriteSource source;
    std::string_view material;  // empty for a global
    std::string_view property;  // property or keyword name
};

// Every write, also of an unchanged value, joins the log of its frame. The writes of the current and
// the previous frame are kept as made in two buffers that swap at a frame change and keep their
// memory, so a write allocates nothing once the buffers have grown to a frame's size; the texts are
// written when the log is read. Main thread only.
class ShaderWriteLog {
public:
    ShaderWriteLog() = delete;

    static void Float(const ShaderWriteTarget& target, float value);
    static void Vector(const ShaderWriteTarget& target, const core::Vector4& value);
    static void Vectors(const ShaderWriteTarget& target, const std::vector<core::Vector4>& values);
    static void Color(const ShaderWriteTarget& target, const core::Color& value);
    static void Matrix(const ShaderWriteTarget& target, const core::Matrix4x4& value);
    static void Texture(const ShaderWriteTarget& target, const engine::Texture* texture);
    static void Keyword(const ShaderWriteTarget& target, bool enabled);

    // The writes of that frame the filter lets through, in order; empty for a frame older than the
    // previous one.
    static std::vector<ShaderGlobalWrite> FrameWrites(int64_t frame, ShaderWriteFilter filter);

    // Forgets every logged write.
    static void ResetForTests();
};

}  // namespace tarvix::engine
