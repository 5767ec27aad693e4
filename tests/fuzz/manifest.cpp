// Fuzzes the manifest reader: a parse succeeds whole or throws, never reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/Exception.hpp"
#include "resources/manifest/VersionInfo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarvix::resources::VersionInfo info;
    try {
        info.Setup(std::span<const uint8_t>(data, size));
    } catch (const tarvix::core::Exception&) {
        if (info.IsLoaded() || info.Count() != 0) __builtin_trap();
        return 0;
    }
    for (const auto& [name, record] : info.CopyInfos())
        if (const auto* deps = info.GetAllDependencies(name))
            for (std::string_view dep : *deps)
                if (!info.GetResourceInfo(dep)) __builtin_trap();
    return 0;
}
