/*
 * Projects a cubemap onto nine coefficients with compute shaders and reads the result back. The
 * uniform path runs one kernel per coefficient and then shrinks the intermediate grid step by step
 * between two buffers; the random path draws nine material passes into a small target and reduces
 * it with a single dispatch. Both check the output and load their shader before creating any
 * resource, so those early returns have nothing to release. Unlike the processor versions, they
 * overwrite the output entries instead of adding to them.
 */
#include "world/lighting/bake/GpuProjection.hpp"

#include <string>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/assets/ComputeBuffer.hpp"
#include "platform/engine/assets/ComputeShader.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "world/lighting/bake/CpuProjection.hpp"

namespace tarvix::world {

namespace {

// One buffer entry is a Vector4: four floats of 4 bytes.
constexpr int32_t kEntryBytes = 16;

// Rounds up for positive values, so a partly filled block still counts: 65 over 8 is 72 / 8 = 9.
int32_t CeilDiv(int32_t n, int32_t d) { return (n + d - 1) / d; }

// Logs a missing shader and still returns the empty reference, so callers have to test it.
core::Ref<engine::ComputeShader> LoadKernels(const char* path) {
    auto shader = engine::Resources::Load<engine::ComputeShader>(path);
    if (!shader) engine::EngineLog::LogWarning(std::string("compute shader ") + path + " is missing");
    return shader;
}

void ReadCoefficients(const engine::ComputeBuffer& coefficients, std::vector<core::Vector4>& output) {
    const std::vector<core::Vector4>& entries = coefficients.GetData();
    for (size_t i = 0; i < 9; ++i) output[i] = entries[i];
}

}  // namespace

bool GpuProjection::GPU_Project_Uniform_9Coeff(engine::Cubemap* input, std::vector<core::Vector4>& output) {
    if (!CpuProjection::CheckOutput(output)) return false;
    if (!input) {
        engine::EngineLog::LogWarning("input cubemap is missing");
        return false;
    }
    auto shader = LoadKernels("Shaders/Reduce_Uniform");
    if (!shader) return false;
    const int32_t width = input->Width();
    // Blocks of 8 texels per side: a width of 128 gives g = 16, and each work buffer then holds 6
    // × 16 × 16 = 1536 entries.
    const int32_t g = CeilDiv(width, 8);
    auto coefficients = core::MakeRef<engine::ComputeBuffer>(9, kEntryBytes, "coefficients");
    // Two buffers let a reduction read one while writing the other. Both have the size of the
    // first level, which is the largest, so later levels fit as well.
    core::Ref<engine::ComputeBuffer> work[2] = {
        core::MakeRef<engine::ComputeBuffer>(6 * g * g, kEntryBytes, "work0"),
        core::MakeRef<engine::ComputeBuffer>(6 * g * g, kEntryBytes, "work1")};

    auto faces = core::MakeRef<engine::RenderTexture>(width, width, 24, input->Format());
    faces->SetName("sh_faces");
    faces->SetDimension(engine::TextureDimension::Cube);
    for (int32_t face = 0; face < 6; ++face) engine::RenderCalls::CopyTexture(input, faces.get());

    const int32_t reduce = shader->FindKernel("Reduce");
    for (int32_t c = 0; c < 9; ++c) {
        const int32_t kernel = shader->FindKernel("sh_" + std::to_string(c));
        if (kernel < 0 || reduce < 0) break;
        shader->SetInt("coeff", c);
        shader->SetTexture(kernel, "input_data", faces);
        shader->SetBuffer(kernel, "output_buffer", work[0]);
        shader->SetBuffer(kernel, "coefficients", coefficients);
        shader->SetInt("ceiled_size", g);
        shader->SetInt("input_size", width);
        // Row and face size stay at the first level's values through the whole reduction; only
        // input_size and ceiled_size change from pass to pass.
        shader->SetInt("row_size", g);
        shader->SetInt("face_size", g * g);
        shader->Dispatch(kernel, g, g, 1);
        int32_t current = 0;
        // A width of 128 starts at n = 16 and runs two passes, 16 to 2 and 2 to 1. A width of 8 or
        // less starts at 1, so only the coefficient's own kernel runs.
        for (int32_t n = g; n > 1;) {
            // The old size has to be passed on before the next line shrinks n.
            shader->SetInt("input_size", n);
            n = CeilDiv(n, 8);
            shader->SetInt("ceiled_size", n);
            shader->SetBuffer(reduce, "coefficients", coefficients);
            shader->SetBuffer(reduce, "input_buffer", work[current]);
            // Flipping between the two bindings makes this pass write the other buffer, which the
            // next pass then reads.
            current = 1 - current;
            shader->SetBuffer(reduce, "output_buffer", work[current]);
            shader->Dispatch(reduce, n, n, 1);
        }
    }
    // The values have to be copied out before the buffers are released.
    ReadCoefficients(*coefficients, output);
    coefficients->Release();
    work[0]->Release();
    work[1]->Release();
    faces->Unload();
    return true;
}

bool GpuProjection::GPU_Project_MonteCarlo_9Coeff(engine::Cubemap* input,
                                                  std::vector<core::Vector4>& output) {
    if (!CpuProjection::CheckOutput(output)) return false;
    auto reduceShader = LoadKernels("Shaders/Reduce_MC_1024");
    if (!reduceShader) return false;
    constexpr int32_t kSide = 96;
    // A float format can hold the negative values that most of the basis functions take on part of
    // the sphere.
    auto target =
        core::MakeRef<engine::RenderTexture>(kSide, kSide, 0, engine::RenderTextureFormat::ARGBFloat);
    target->SetName("SphericalHarmonics");
    auto samples = core::MakeRef<engine::Texture2D>(kSide, kSide, "random_samples");
    std::vector<core::Color32> pairs;
    pairs.reserve(kSide * kSide);
    for (int32_t i = 0; i < kSide * kSide; ++i) {
        float r = engine::Random::Value();
        float g = engine::Random::Value();
        pairs.push_back(core::Color32(core::Color(r, g, 0, 0)));
    }
    samples->Resize(kSide, kSide, std::move(pairs));

    auto material = core::MakeRef<engine::Material>(engine::Shader::Find("SH/MonteCarloProject"));
    material->SetTexture("random_samples", samples);
    material->SetTexture("input_cubemap", core::Ref<engine::Texture>(input));
    // There is no source texture, because the material takes its inputs from the two textures set
    // above.
    for (int32_t pass = 0; pass < 9; ++pass)
        engine::RenderCalls::Blit(nullptr, target.get(), material.get(), pass);

    auto coefficients = core::MakeRef<engine::ComputeBuffer>(9, kEntryBytes, "coefficients_buffer");
    const int32_t kernel = reduceShader->FindKernel("Reduce_MC_1024");
    if (kernel >= 0) {
        reduceShader->SetTexture(kernel, "input_data", target);
        reduceShader->SetBuffer(kernel, "coefficients_buffer", coefficients);
        // Three by three groups over a 96 × 96 target leave 32 × 32 = 1024 texels to each, so the
        // group count and kSide have to change together.
        reduceShader->Dispatch(kernel, 3, 3, 1);
    }
    ReadCoefficients(*coefficients, output);
    coefficients->Release();
    target->Unload();
    samples->Unload();
    material->Unload();
    return true;
}

}  // namespace tarvix::world
