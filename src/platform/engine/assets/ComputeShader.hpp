// ComputeShader: a set of named compute kernels with their bound values, dispatched into the log.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets/Asset.hpp"
#include "platform/engine/assets/ComputeBuffer.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// Headless: a dispatch runs nothing; it logs through RenderCalls one line
// "Dispatch <shader> <kernel> <x>x<y>x<z>" followed by the shader's integers (" name=value", in name
// order) and the kernel's textures and buffers (" name=<texture or buffer name>", in name order).
// Loaded from a resource file ".compute" that lists the kernel names, one a line. Main thread only.
class ComputeShader final : public Asset {
    TARVIX_OBJECT(ComputeShader)

public:
    ComputeShader(std::string name, std::vector<std::string> kernels);

    // The kernel's index; -1 (with an error logged) for a name the shader does not have.
    int32_t FindKernel(std::string_view kernel) const;
    bool HasKernel(std::string_view kernel) const;
    void SetInt(std::string_view name, int32_t value);
    // A kernel index FindKernel did not give is ignored with an error, here and in Dispatch.
    void SetTexture(int32_t kernel, std::string_view name, core::Ref<Texture> texture);
    void SetBuffer(int32_t kernel, std::string_view name, core::Ref<ComputeBuffer> buffer);
    void Dispatch(int32_t kernel, int32_t groupsX, int32_t groupsY, int32_t groupsZ);

    // From a ".compute" file's text.
    static core::Ref<ComputeShader> Parse(std::string name, std::string_view contents);

private:
    struct Bindings {
        std::map<std::string, core::Ref<Texture>, std::less<>> textures;
        std::map<std::string, core::Ref<ComputeBuffer>, std::less<>> buffers;
    };
    bool CheckedKernel(int32_t kernel) const;
    void ReleaseData() override;

    std::vector<std::string> m_kernels;                  // by index
    std::map<std::string, int32_t, std::less<>> m_ints;  // shared by all kernels
    std::vector<Bindings> m_bindings;                    // by kernel index
};

}  // namespace tarvix::engine
