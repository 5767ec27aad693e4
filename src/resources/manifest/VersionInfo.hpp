// VersionInfo: the parsed resource manifest (record table, start-up lists, lookup by MD5 name).
//
// File layout (little-endian, no padding): skipped word, record count N, first-load end F,
// bytes-load end B, N records of 41 bytes (name 32, CRC 4, size 4, dependency count 1), then one
// 32-bit record index per dependency, record by record. Records below B form the bytes-load list,
// records from B up to F the first-load list.
//
// Setup is all or nothing: data shorter than the header or than its counts require, a name that
// is not 32 hexadecimal characters, a repeated name or a dependency index not below N throws
// core::Exception and leaves the object as it was. The manifest keeps the bytes it parsed; record
// names and dependencies are views over them, valid while the manifest lives; the records
// returned by CopyInfos keep the bytes and the record table alive.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resources/common/NameSlots.hpp"
#include "resources/manifest/ResourceInfo.hpp"

namespace tarvix::resources {

class VersionInfo {
public:
    using InfoMap = std::unordered_map<std::string_view, std::shared_ptr<const ResourceInfo>>;

    // Size of the header and of one record in the record table.
    static constexpr std::size_t HeaderSize = 16;
    static constexpr std::size_t RecordSize = DependencyList::RecordSize;
    static constexpr std::size_t NameSize = DependencyList::NameSize;

    // Parses `data`, which the manifest keeps. Throws on malformed data.
    void Setup(std::vector<std::uint8_t>&& data);
    // Parses a copy of `data`. Throws on malformed data.
    void Setup(std::span<const std::uint8_t> data);

    bool IsLoaded() const noexcept { return isLoaded; }
    // The record of that name, or null.
    const ResourceInfo* GetResourceInfo(std::string_view md5Name) const;
    // The record's CRC, or 0 for an unknown name.
    std::uint32_t GetResourceCRC(std::string_view md5Name) const;
    // The record's dependency names, or null for an unknown name or a record without any.
    const DependencyList* GetAllDependencies(std::string_view md5Name) const;
    const std::vector<const ResourceInfo*>& GetLoadDeps() const noexcept { return firstLoad; }
    const std::vector<const ResourceInfo*>& GetBytesDeps() const noexcept { return bytesLoad; }
    // A snapshot of the name-to-record pairs for another thread; clearing it leaves this intact.
    InfoMap CopyInfos() const;
    // The records in file order for another thread, without a copy: the pointer keeps them and the
    // bytes they view alive. Null before a parse.
    std::shared_ptr<const std::vector<ResourceInfo>> SharedRecords() const;
    std::size_t Count() const noexcept { return table ? table->records.size() : 0; }

private:
    // The kept bytes and the records that view them.
    struct Table {
        std::vector<std::uint8_t> bytes;    // the parsed manifest
        std::vector<ResourceInfo> records;  // file order
    };
    bool isLoaded = false;                       // a parse has run to its end
    std::vector<const ResourceInfo*> firstLoad;  // records from B up to F
    std::vector<const ResourceInfo*> bytesLoad;  // records below B
    NameSlots infos;                             // by exact name: record positions
    std::shared_ptr<const Table> table;
};

}  // namespace tarvix::resources
