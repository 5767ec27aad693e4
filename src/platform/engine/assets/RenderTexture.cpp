#include "platform/engine/assets/RenderTexture.hpp"

#include <string>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(RenderTexture, "Engine.RenderTexture", Texture)

namespace {

std::vector<core::Ref<RenderTexture>>& Pool() {
    static auto* pool = new std::vector<core::Ref<RenderTexture>>();  // main thread only
    return *pool;
}

int32_t CheckedWidth(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a render texture needs 1 to 16384 pixels a side, not " +
                                  std::to_string(width) + " x " + std::to_string(height));
    }
    return width;
}

}  // namespace

// The size is checked before the asset registers.
RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth)
    : Texture("", CheckedWidth(width, height), height), m_depth(depth) {}

core::Ref<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth) {
    std::vector<core::Ref<RenderTexture>>& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        RenderTexture& pooled = **it;
        if (!pooled.IsDestroyed() && pooled.Width() == width && pooled.Height() == height &&
            pooled.m_depth == depth) {
            core::Ref<RenderTexture> texture = *it;
            pool.erase(it);
            return texture;
        }
    }
    auto texture = core::MakeRef<RenderTexture>(width, height, depth);
    texture->m_temporary = true;
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture || !texture->m_temporary || texture->IsDestroyed()) return;
    for (const core::Ref<RenderTexture>& pooled : Pool()) {
        if (pooled.get() == texture) return;
    }
    Pool().emplace_back(texture);
}

int32_t RenderTexture::PooledCount() { return static_cast<int32_t>(Pool().size()); }

}  // namespace tarvix::engine
