/*
 * Creates render textures and recycles temporary ones through one shared pool. GetTemporary takes
 * a matching texture out of the pool or makes a new one, and ReleaseTemporary puts it back. The
 * m_handedOut mark and the outstanding count change together in these two calls, so each hand-out
 * can be given back once.
 */
#include "platform/engine/assets/RenderTexture.hpp"

#include <string>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(RenderTexture, "Engine.RenderTexture", Texture)

namespace {

std::vector<core::Ref<RenderTexture>>& Pool() {
    // Allocated once and not deleted, so no pooled texture is destroyed by static cleanup at exit.
    static auto* pool = new std::vector<core::Ref<RenderTexture>>();  // main thread only
    return *pool;
}

int32_t g_outstanding = 0;  // temporaries handed out, main thread only

// Returns the width so that the check can run inside the base-class initialiser.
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
RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
    : Texture("", CheckedWidth(width, height), height), m_depth(depth), m_format(format) {}

// Size, depth and format are left alone because GetTemporary has just matched them.
void RenderTexture::ResetSettings() {
    SetName("");
    m_dimension = TextureDimension::Tex2D;
    m_antiAliasing = 1;
    m_readWrite = RenderTextureReadWrite::Default;
    m_useMipMap = false;
    m_autoGenerateMips = true;
}

core::Ref<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth,
                                                     RenderTextureFormat format) {
    std::vector<core::Ref<RenderTexture>>& pool = Pool();
    core::Ref<RenderTexture> texture;
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        RenderTexture& pooled = **it;
        // A texture destroyed while it waited in the pool is passed over.
        if (!pooled.IsDestroyed() && pooled.Width() == width && pooled.Height() == height &&
            pooled.m_depth == depth && pooled.m_format == format) {
            // The reference is copied first, as erase drops the pool's own and invalidates the
            // iterator; the loop must then end.
            texture = *it;
            pool.erase(it);
            texture->ResetSettings();
            break;
        }
    }
    if (!texture) {
        texture = core::MakeRef<RenderTexture>(width, height, depth, format);
        texture->m_temporary = true;
    }
    texture->m_handedOut = true;
    ++g_outstanding;
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    // Only GetTemporary sets the mark, so this turns away both directly made textures and a second
    // release.
    if (!texture || !texture->m_handedOut) return;
    texture->m_handedOut = false;
    --g_outstanding;
    // A destroyed texture is counted as returned but not pooled.
    if (!texture->IsDestroyed()) Pool().emplace_back(texture);
}

int32_t RenderTexture::PooledCount() { return static_cast<int32_t>(Pool().size()); }

int32_t RenderTexture::OutstandingCount() { return g_outstanding; }

void RenderTexture::ResetTemporaries() {
    Pool().clear();
    g_outstanding = 0;
}

}  // namespace tarvix::engine
