// ShaderGlobals: the global shader values and keywords, and the ordered log of each frame's writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/ShaderWriteLog.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// Nothing is drawn: the store keeps the last value of each name (a later write of any kind replaces
// it), and every write joins ShaderWriteLog, where material writes join it too. Main thread only.
class ShaderGlobals {
public:
    ShaderGlobals() = delete;

    static void SetFloat(std::string_view name, float value);
    static float GetFloat(std::string_view name);  // 0 when unset or not a float
    static void SetVector(std::string_view name, const core::Vector4& value);
    static core::Vector4 GetVector(std::string_view name);  // zero when unset or not a vector
    static void SetVectorArray(std::string_view name, const std::vector<core::Vector4>& values);
    static std::vector<core::Vector4> GetVectorArray(std::string_view name);  // empty when unset
    static void SetColor(std::string_view name, const core::Color& value);
    static core::Color GetColor(std::string_view name);  // transparent black when unset
    static void SetMatrix(std::string_view name, const core::Matrix4x4& value);
    static core::Matrix4x4 GetMatrix(std::string_view name);  // identity when unset or not a matrix
    static void SetTexture(std::string_view name, core::Ref<Texture> texture);
    static Texture* GetTexture(std::string_view name);  // null when unset
    static bool HasValue(std::string_view name);

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    // The enabled keywords in name order.
    static std::vector<std::string> EnabledKeywords();

    // The writes of that frame the filter lets through (by default the global ones), in order; empty
    // for a frame the log no longer keeps.
    static std::vector<ShaderGlobalWrite> FrameWrites(int64_t frame,
                                                      ShaderWriteFilter filter = ShaderWriteFilter::Globals) {
        return ShaderWriteLog::FrameWrites(frame, filter);
    }

    // Forgets every value, keyword and logged write, material writes included.
    static void ResetForTests();
};

}  // namespace tarvix::engine
