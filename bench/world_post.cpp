// Draining 1,000 queued quality holders under the per-frame cap of 10 groups (100 loaded objects of 10
// materials each, so every dequeued holder re-applies a group of 10), and a 1080p bloom frame's set-up
// (bright pass, three pyramid levels, combine, with every temporary texture taken and returned, one
// engine frame step each), each beside a bare loop of the same material writes and pool traffic.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "world/rendering/ImageEffectMgr.hpp"
#include "world/rendering/ShadowCamera.hpp"

namespace {

using namespace tarvix;

constexpr int kObjects = 100;
constexpr int kMaterialsPerObject = 10;

struct LoadedObjects {
    LoadedObjects() {
        engine::FrameLoop::Reset();
        for (int i = 0; i < kObjects; ++i) {
            auto root = core::MakeRef<engine::GameObject>("loaded" + std::to_string(i));
            for (int j = 0; j < kMaterialsPerObject; ++j) {
                auto part = core::MakeRef<engine::GameObject>("part");
                part->GetTransform()->SetParent(root->GetTransform(), false);
                auto material = core::MakeRef<engine::Material>(tree);
                part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
                materials.push_back(material);
            }
            roots.push_back(root);
        }
        shadow = core::MakeRef<engine::GameObject>("shadowRoot")->AddComponent<world::ShadowCamera>();
    }
    ~LoadedObjects() {
        world::ShadowCamera::ResetStatics();
        engine::FrameLoop::Reset();
    }
    // Every material back on its high shader (the drain leaves them on the script's answer) and every
    // object queued afresh.
    void queueAll() {
        for (const auto& material : materials) material->SetShader(tree);
        for (const auto& root : roots) world::ShadowCamera::AddLoadObject(root.get());
    }

    core::Ref<engine::Shader> tree = engine::Shader::Find("TA/Scene/Tree");
    std::vector<core::Ref<engine::GameObject>> roots;
    std::vector<core::Ref<engine::Material>> materials;
    core::Ref<world::ShadowCamera> shadow;
};

void BM_DrainQualityHolders(benchmark::State& state) {
    LoadedObjects scene;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world::ShadowCamera::ResetStatics();
        scene.queueAll();
        state.ResumeTiming();
        while (!world::ShadowCamera::mWaitingShadowMats.empty()) {
            scene.shadow->OnWaitingUpdate();
            ++frames;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrainQualityHolders)->Unit(benchmark::kMicrosecond);

// The same writes without the queues and groups: every dequeued holder's group of 10 materials gets
// its low shader (no script look-up: null, as the drain assigns without a boot manager).
void BM_DrainBaseline(benchmark::State& state) {
    LoadedObjects scene;
    const std::string wanted = "Brannoc/Cutout";
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& material : scene.materials) material->SetShader(scene.tree);
        state.ResumeTiming();
        for (int object = 0; object < kObjects; ++object) {
            for (int holder = 0; holder < kMaterialsPerObject; ++holder) {
                for (int i = 0; i < kMaterialsPerObject; ++i) {
                    engine::Material& material =
                        *scene.materials[static_cast<size_t>(object * kMaterialsPerObject + i)];
                    if (!material.GetShader() || material.ShaderName() != wanted) material.SetShader(nullptr);
                }
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrainBaseline)->Unit(benchmark::kMicrosecond);

struct BloomFrame {
    BloomFrame() {
        engine::FrameLoop::Reset();
        bloom = core::MakeRef<engine::GameObject>("Main Camera")->AddComponent<world::ImageEffectMgr>();
        source =
            core::MakeRef<engine::RenderTexture>(1920, 1080, 24, engine::RenderTextureFormat::DefaultHDR);
    }
    ~BloomFrame() { engine::FrameLoop::Reset(); }

    core::Ref<world::ImageEffectMgr> bloom;
    core::Ref<engine::RenderTexture> source;
};

void BM_BloomFrameSetUp(benchmark::State& state) {
    BloomFrame frame;
    for (auto _ : state) {
        engine::FrameLoop::Step();  // one bloom a frame, so the render log holds one frame's calls
        frame.bloom->OnBloomEffect(frame.source.get(), nullptr);
    }
    state.counters["outstanding"] = engine::RenderTexture::OutstandingCount();
}
BENCHMARK(BM_BloomFrameSetUp)->Unit(benchmark::kMicrosecond);

// The same material writes and the same six pooled textures taken and returned, without the effect.
void BM_BloomBaseline(benchmark::State& state) {
    BloomFrame frame;
    engine::Material& material = *frame.bloom->_material;
    const std::pair<int32_t, int32_t> sizes[] = {{960, 540}, {480, 270}, {240, 135},
                                                 {120, 67},  {240, 135}, {480, 270}};
    for (auto _ : state) {
        engine::FrameLoop::Step();
        material.SetFloat("_Threshold", 0.6f);
        material.SetVector("_Curve", {0.3f, 0.6f, 0.8f, 0});
        material.SetFloat("_PrefilterOffs", 0);
        material.SetFloat("_SampleScale", 0.5768f);
        material.SetFloat("_Intensity", 0.8f);
        std::vector<core::Ref<engine::RenderTexture>> taken;
        for (auto [width, height] : sizes) {
            taken.push_back(engine::RenderTexture::GetTemporary(width, height, 0));
            material.SetTexture("_BaseTex", core::Ref<engine::Texture>(taken.back().get()));
        }
        for (const auto& texture : taken) engine::RenderTexture::ReleaseTemporary(texture.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BloomBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
