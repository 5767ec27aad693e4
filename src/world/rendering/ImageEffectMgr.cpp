/*
 * Adds bloom to the main camera's image. OnPreRender redirects that camera into a temporary
 * texture; OnPostRender gives the camera its own target back and runs OnBloomEffect on the
 * captured image. The effect prefilters to half size, walks down a chain of smaller textures,
 * walks back up while blending, and combines the result with the source. It depends on the
 * material made in OnEnable and falls back to a plain copy without it.
 */
#include "world/rendering/ImageEffectMgr.hpp"

#include <algorithm>

#include "platform/core/Color.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Screen.hpp"
#include "world/rendering/BloomLevels.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ImageEffectMgr, "ImageEffectMgr", engine::ScriptBehaviour)

using engine::RenderTexture;
using engine::RenderTextureFormat;

namespace {

bool OnMobile() {
    engine::RuntimePlatform platform = engine::Application::Platform();
    return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

float ImageEffectMgr::thresholdGamma() const { return std::max(threshold, 0.0f); }

// The `threshold` field holds a gamma-space value, while the shader is given this linear one.
float ImageEffectMgr::thresholdLinear() const { return core::Color::GammaToLinear(thresholdGamma()); }

void ImageEffectMgr::SetThresholdLinear(float value) { threshold = core::Color::LinearToGamma(value); }

void ImageEffectMgr::OnEnable() {
    core::Ref<engine::Shader> shader =
        engine::EngineObject::IsAlive(_shader.get()) ? _shader : engine::Shader::Find("Hidden/Bloom");
    // A null material is a valid state here: OnBloomEffect then copies the image unchanged.
    _material = shader ? core::MakeRef<engine::Material>(shader) : nullptr;
}

void ImageEffectMgr::OnDisable() {
    if (_material) engine::EngineObject::DestroyImmediate(_material.get());
    _material = nullptr;
}

void ImageEffectMgr::OnPreRender() {
    engine::Camera* main = engine::Camera::Main();
    // A texture still held means a capture is already under way; taking another would lose the
    // first without releasing it.
    if (!main || myRenderTexture) return;
    myRenderTexture = RenderTexture::GetTemporary(std::max(engine::Screen::Width(), 1),
                                                  std::max(engine::Screen::Height(), 1), 24,
                                                  RenderTextureFormat::DefaultHDR);
    myRenderTexture->SetName("ImageEffectMgr");
    myRenderTexture->SetAntiAliasing(2);
    // Remembered because the main camera may be a different one by the time OnPostRender restores
    // the target.
    m_retargeted = main;
    main->SetTargetTexture(myRenderTexture);
}

void ImageEffectMgr::OnPostRender() {
    if (!myRenderTexture) return;
    // The camera lets go of the texture before it is released below.
    if (engine::EngineObject::IsAlive(m_retargeted.get())) m_retargeted->SetTargetTexture(nullptr);
    m_retargeted = nullptr;
    OnBloomEffect(myRenderTexture.get(), nullptr);
    RenderTexture::ReleaseTemporary(myRenderTexture.get());
    myRenderTexture = nullptr;
}

core::Ref<RenderTexture> ImageEffectMgr::TakeLevel(int32_t width, int32_t height, RenderTextureFormat format,
                                                   const char* name) {
    core::Ref<RenderTexture> level =
        RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 0, format);
    level->SetName(name);
    level->SetUseMipMap(false);
    level->SetAutoGenerateMips(false);
    return level;
}

void ImageEffectMgr::OnBloomEffect(RenderTexture* source, RenderTexture* destination) {
    if (!source) return;
    engine::Material* material = _material.get();
    if (!material) {
        engine::RenderCalls::Blit(source, destination);
        return;
    }
    RenderTextureFormat format = OnMobile() ? RenderTextureFormat::Default : RenderTextureFormat::DefaultHDR;
    int32_t tw = source->Width(), th = source->Height();
    BloomLevels levels = ComputeBloomLevels(tw, th, radius);

    float lthresh = thresholdLinear();
    // The small addend keeps the knee above zero, so 0.25 / knee stays finite even when the
    // threshold or `softKnee` is 0.
    float knee = lthresh * softKnee + 0.00001f;
    material->SetFloat("_Threshold", lthresh);
    // With a linear threshold of 0.5 and `softKnee` 0.5, the knee is about 0.25 and the curve
    // about (0.25, 0.5, 1, 0).
    material->SetVector("_Curve", {lthresh - knee, knee * 2, 0.25f / knee, 0});
    material->SetFloat("_PrefilterOffs", 0);
    material->SetFloat("_SampleScale", levels.sampleScale);
    material->SetFloat("_Intensity", intensity);

    // Shows the prefilter result alone, and returns before any temporary texture is taken.
    if (bloomDebugMode) {
        engine::RenderCalls::Blit(source, destination, material, prefilter);
        return;
    }
    core::Ref<RenderTexture> prefiltered = TakeLevel(tw / 2, th / 2, format, "prefiltered");
    engine::RenderCalls::Blit(source, prefiltered.get(), material, prefilter);

    RenderTexture* last = prefiltered.get();
    for (int32_t level = 0; level < levels.iterations; ++level) {
        // For a 1920 × 1080 source the prefiltered image is 960 × 540, and the levels are 480 ×
        // 270, 240 × 135, 120 × 67 and so on.
        _blurBuffer1[level] = TakeLevel(last->Width() / 2, last->Height() / 2, format, "_blurBuffer1");
        engine::RenderCalls::Blit(last, _blurBuffer1[level].get(), material, downsampler);
        last = _blurBuffer1[level].get();
    }
    // Starts one above the smallest level, which `last` already holds. With a single level the
    // loop is skipped and that level goes straight to the combine pass.
    for (int32_t level = levels.iterations - 2; level >= 0; --level) {
        RenderTexture* base = _blurBuffer1[level].get();
        // Each step blends the smaller image in `last` with the downsampled level of the same size
        // as its target.
        material->SetTexture("_BaseTex", core::Ref<engine::Texture>(base));
        _blurBuffer2[level] = TakeLevel(base->Width(), base->Height(), format, "_blurBuffer2");
        engine::RenderCalls::Blit(last, _blurBuffer2[level].get(), material, Upsampler);
        last = _blurBuffer2[level].get();
    }
    // The same slot now holds the full-size source, replacing the level bound by the loop.
    material->SetTexture("_BaseTex", core::Ref<engine::Texture>(source));
    engine::RenderCalls::Blit(last, destination, material, Combiner);

    // Must follow the combine pass, because `last` is a raw pointer into these buffers.
    ReleaseBuffers();
    RenderTexture::ReleaseTemporary(prefiltered.get());
}

void ImageEffectMgr::ReleaseBuffers() {
    for (auto* buffers : {&_blurBuffer1, &_blurBuffer2}) {
        for (core::Ref<RenderTexture>& buffer : *buffers) {
            RenderTexture::ReleaseTemporary(buffer.get());
            // Cleared so that no slot keeps a texture already returned to the pool.
            buffer = nullptr;
        }
    }
}

}  // namespace tarvix::world
