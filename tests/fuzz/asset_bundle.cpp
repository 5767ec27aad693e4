// Fuzzes the asset-bundle reader and the asset decoders: a file opens whole or not at all, and no
// asset's data is read outside the file. The checksum is set right first, so the table is reached.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvix::engine;
    EngineLog::SetFilter(LogType::Exception);
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= bundle_format::kHeaderSize) {
        uint32_t crc =
            static_cast<uint32_t>(crc32(0, bytes.data() + bundle_format::kHeaderSize,
                                        static_cast<uInt>(bytes.size() - bundle_format::kHeaderSize)));
        for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    tarvix::core::Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(bytes, "fuzz");
    if (!bundle) return 0;
    for (uint8_t kind = 0; IsAssetKind(kind); ++kind) bundle->LoadAllAssets(static_cast<AssetKind>(kind));
    bundle->Unload(true);
    return 0;
}
