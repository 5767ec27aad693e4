/*
 * Keeps kernel names with the values bound to them and turns each dispatch into one line of text
 * for RenderCalls. A kernel's index is its position in the name list, and the bindings list runs
 * parallel to it. Integers belong to the whole shader, textures and buffers to one kernel. Callers
 * look up an index with FindKernel, bind by it and then dispatch; bindings persist from one
 * dispatch to the next.
 */
#include "platform/engine/assets/ComputeShader.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(ComputeShader, "Engine.ComputeShader", Asset)

ComputeShader::ComputeShader(std::string name, std::vector<std::string> kernels)
    : Asset(std::move(name)), m_kernels(std::move(kernels)), m_bindings(m_kernels.size()) {}

// The quiet test: unlike FindKernel, it logs nothing when the name is missing.
bool ComputeShader::HasKernel(std::string_view kernel) const {
    return std::find(m_kernels.begin(), m_kernels.end(), kernel) != m_kernels.end();
}

int32_t ComputeShader::FindKernel(std::string_view kernel) const {
    // Takes the first match, so a name listed twice always gives the lower index.
    auto found = std::find(m_kernels.begin(), m_kernels.end(), kernel);
    if (found == m_kernels.end()) {
        EngineLog::LogError("compute shader " + Name() + " has no kernel " + std::string(kernel));
        return -1;
    }
    return static_cast<int32_t>(found - m_kernels.begin());
}

bool ComputeShader::CheckedKernel(int32_t kernel) const {
    // The sign is tested before the cast, since -1 from a failed FindKernel would become a huge
    // unsigned number.
    if (kernel >= 0 && static_cast<size_t>(kernel) < m_bindings.size()) return true;
    EngineLog::LogError("compute shader " + Name() + " has no kernel number " + std::to_string(kernel));
    return false;
}

void ComputeShader::SetInt(std::string_view name, int32_t value) {
    m_ints.insert_or_assign(std::string(name), value);
}

void ComputeShader::SetTexture(int32_t kernel, std::string_view name, core::Ref<Texture> texture) {
    if (CheckedKernel(kernel))
        m_bindings[static_cast<size_t>(kernel)].textures.insert_or_assign(std::string(name),
                                                                          std::move(texture));
}

void ComputeShader::SetBuffer(int32_t kernel, std::string_view name, core::Ref<ComputeBuffer> buffer) {
    if (CheckedKernel(kernel))
        m_bindings[static_cast<size_t>(kernel)].buffers.insert_or_assign(std::string(name),
                                                                         std::move(buffer));
}

void ComputeShader::Dispatch(int32_t kernel, int32_t groupsX, int32_t groupsY, int32_t groupsZ) {
    if (!CheckedKernel(kernel)) return;
    std::ostringstream line;
    line << "Dispatch " << Name() << ' ' << m_kernels[static_cast<size_t>(kernel)] << ' ' << groupsX << 'x'
         << groupsY << 'x' << groupsZ;
    // The maps iterate in name order, so the line doesn't depend on the order of the Set calls.
    // With n=4 set, kernel Main of shader Blur at 8, 8, 1 begins "Dispatch Blur Main 8x8x1 n=4".
    for (const auto& [name, value] : m_ints) line << ' ' << name << '=' << value;
    const Bindings& bound = m_bindings[static_cast<size_t>(kernel)];
    for (const auto& [name, texture] : bound.textures)
        line << ' ' << name << '=' << RenderCalls::TextureName(texture.get());
    // A null buffer keeps its binding and is logged as "none".
    for (const auto& [name, buffer] : bound.buffers)
        line << ' ' << name << '=' << (buffer ? buffer->Name() : "none");
    RenderCalls::Record(line.str());
}

core::Ref<ComputeShader> ComputeShader::Parse(std::string name, std::string_view contents) {
    std::vector<std::string> kernels;
    std::istringstream lines{std::string(contents)};
    for (std::string line; std::getline(lines, line);) {
        // Removes whitespace anywhere in the line, including the carriage return of Windows line
        // ends, so "Blur X" becomes "BlurX". The unsigned char parameter matters because isspace
        // is undefined for negative values.
        line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
                   line.end());
        if (!line.empty()) kernels.push_back(line);
    }
    return core::MakeRef<ComputeShader>(std::move(name), std::move(kernels));
}

void ComputeShader::ReleaseData() {
    m_ints.clear();
    // Replaces the bindings with empty ones but keeps their number, so existing kernel indices
    // still pass CheckedKernel.
    m_bindings.assign(m_bindings.size(), Bindings{});
}

}  // namespace tarvix::engine
