// BundleFormat: the bytes of an asset-bundle file, written by the tools and read by AssetBundle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/bundles/AssetKind.hpp"

namespace tarvix::engine {

// One asset of a bundle file as stored in its table.
struct BundleEntry {
    std::string name;  // asset name, unique among assets of one kind
    AssetKind kind;    // what the data holds
    uint32_t parent;   // index of the asset this one is a sub-asset of, or kNoParent
    uint64_t offset;   // data start, from the start of the file
    uint64_t size;     // data length in bytes
    static constexpr uint32_t kNoParent = 0xFFFFFFFFu;
};

// A parsed bundle file: its table and the whole file's bytes.
struct BundleContents {
    std::vector<BundleEntry> entries;
    std::vector<uint8_t> bytes;
    std::span<const uint8_t> Data(const BundleEntry& entry) const {
        return std::span<const uint8_t>(bytes).subspan(entry.offset, entry.size);
    }
};

// Builds a bundle file in memory; assets keep the order they were added in.
class BundleWriter {
public:
    // Returns the new asset's index, for sub-assets to name as their parent.
    uint32_t Add(std::string name, AssetKind kind, std::span<const uint8_t> data,
                 uint32_t parent = BundleEntry::kNoParent);
    uint32_t Add(std::string name, AssetKind kind, std::string_view text,
                 uint32_t parent = BundleEntry::kNoParent);
    std::vector<uint8_t> Finish() const;
    // Writes to `path` + ".tmp" and renames it over `path`; fails with an exception on an I/O error.
    void WriteFile(const std::filesystem::path& path) const;

private:
    struct Pending {
        std::string name;
        AssetKind kind;
        uint32_t parent;
        std::vector<uint8_t> data;
    };
    std::vector<Pending> m_assets;
};

namespace bundle_format {
inline constexpr uint32_t kMagic = 0x42585654u;  // "TVXB"
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 16;
}  // namespace bundle_format

// Parses and checks a whole bundle file: magic, version, checksum, table and data bounds. On failure
// gives nothing and, when `error` is given, the reason.
std::optional<BundleContents> ParseBundle(std::vector<uint8_t> bytes, std::string* error = nullptr);

}  // namespace tarvix::engine
