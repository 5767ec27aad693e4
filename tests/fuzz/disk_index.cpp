// Fuzzes the cache index reader: whole records only, names of at most 32 bytes, each name found.
#include <cstddef>
#include <cstdint>
#include <span>

#include "resources/cache/DiskInfo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarvix::resources::DiskInfo index;
    index.Setup(std::span<const uint8_t>(data, size));
    if (index.Infos().size() > size / 40) __builtin_trap();
    for (const auto& info : index.Infos())
        if (info.Name.size() > 32 || !index.HasFile(info.Name, index.GetCRC(info.Name))) __builtin_trap();
    return 0;
}
