// VersionInfo: manifest parsing into a fresh record table, swapped in only when the parse succeeds.
#include "resources/manifest/VersionInfo.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "platform/core/Exception.hpp"
#include "resources/common/LittleEndian.hpp"

namespace tarvix::resources {

namespace {

using core::Exception;
using core::ExceptionKind;

constexpr std::uint32_t kHashAhead = 16;  // records between a slot's fetch and its insert

[[noreturn]] void Truncated(std::size_t need, std::size_t have) {
    throw Exception(ExceptionKind::Format, "Manifest is truncated: " + std::to_string(need) +
                                               " bytes needed, " + std::to_string(have) + " present");
}

}  // namespace

// The range constructor copies the bytes into a temporary vector, which picks the rvalue overload;
// the caller's buffer may go away as soon as this returns.
void VersionInfo::Setup(std::span<const std::uint8_t> data) {
    Setup(std::vector<std::uint8_t>(data.begin(), data.end()));
}

// Builds everything in locals in a single pass over the records, then moves it into the members
// once the last check has passed. A throw on the way therefore leaves an earlier manifest fully
// usable.
void VersionInfo::Setup(std::vector<std::uint8_t>&& data) {
    if (data.size() < HeaderSize) Truncated(HeaderSize, data.size());
    const std::uint8_t* p = data.data();
    const std::uint32_t n = ReadU32LE(p + 4);
    const std::uint32_t f = ReadU32LE(p + 8);
    const std::uint32_t b = ReadU32LE(p + 12);
    // The count is widened before the multiplication, so where size_t has 64 bits a large N cannot
    // wrap. With N = 2 the table ends at 16 + 2 * 41 = 98.
    const std::size_t tableEnd = HeaderSize + std::size_t(n) * RecordSize;
    // This has to precede the reservations below: it bounds N by the bytes really present, so a
    // wild count cannot ask for a huge allocation.
    if (data.size() < tableEnd) Truncated(tableEnd, data.size());

    auto parsed = std::make_shared<Table>();
    std::vector<ResourceInfo>& records = parsed->records;
    records.reserve(n);  // the lists and the slots point into it as it grows
    NameSlots slots;
    slots.Reset(n);
    auto recordName = [&](std::uint32_t position) { return std::string_view(records[position].Name); };
    std::vector<const ResourceInfo*> bytesList, firstList;
    bytesList.reserve(std::min(b, n));
    // Both ends are capped at N, as the header's F and B are not checked against it. B = 2, F = 5,
    // N = 10 reserves 3; F at or below B reserves nothing.
    firstList.reserve(f > b ? std::min(f, n) - std::min(b, n) : 0);
    const std::uint8_t* recordTable = p + HeaderSize;
    const std::uint8_t* dep = recordTable + std::size_t(n) * RecordSize;
    // The slots are hashed and fetched a few records ahead, so that the cache misses of the
    // inserts overlap instead of following each other.
    auto nameAt = [&](std::uint32_t i) {
        return std::string_view(reinterpret_cast<const char*>(recordTable) + std::size_t(i) * RecordSize,
                                NameSize);
    };
    auto hashAhead = [&](std::uint32_t i) {
        const std::uint64_t hash = NameSlots::Hash(nameAt(i));
        slots.Prefetch(hash);
        return hash;
    };
    // A ring of hashes: at record i, entry i % 16 holds that record's hash. With N = 20, record 0
    // takes entry 0 and then puts the hash of record 16 there.
    std::array<std::uint64_t, kHashAhead> ahead{};
    for (std::uint32_t i = 0; i < std::min(n, kHashAhead); ++i) ahead[i] = hashAhead(i);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* r = recordTable + std::size_t(i) * RecordSize;
        const std::uint64_t hash = ahead[i % kHashAhead];
        // The refill reuses the entry just read, so it must come after the read above.
        if (i + kHashAhead < n) ahead[i % kHashAhead] = hashAhead(i + kHashAhead);
        ResourceInfo& info = records.emplace_back();
        info.Name = nameAt(i);
        if (!IsMd5Name(info.Name))
            throw Exception(ExceptionKind::Format, "Manifest record " + std::to_string(i) +
                                                       " has a name that is not 32 hexadecimal characters");
        info.CRCValue = ReadU32LE(r + 32);
        info.Size = ReadU32LE(r + 36);
        info.DepsCount = r[40];
        // Only pointers are stored here. The indexes themselves are first read after the loop,
        // once the data is known to hold them.
        info.Deps = DependencyList(recordTable, dep, info.DepsCount);
        dep += std::size_t(info.DepsCount) * 4;
        // The record must already be in the table with its name set, because recordName looks
        // names up there by position. Any result but npos means the name was taken.
        if (slots.Put(info.Name, hash, i, recordName) != NameSlots::npos)
            throw Exception(ExceptionKind::Argument,
                            "An item with the same key has already been added. Key: " + info.Name);
        // B is tested first, so a record below both ends goes into the bytes list only. With B = 2
        // and F = 5, records 0 and 1 go there, 2 to 4 into the first-load list, and later ones
        // into neither.
        if (i < b)
            bytesList.push_back(&info);
        else if (i < f)
            firstList.push_back(&info);
    }

    // By now dep has moved past the indexes of all records. Two records with 1 and 3 dependencies
    // end at 98 + 4 * 4 = 114.
    const std::size_t end = std::size_t(dep - p);
    if (data.size() < end) Truncated(end, data.size());
    for (const std::uint8_t* index = recordTable + std::size_t(n) * RecordSize; index < dep; index += 4)
        if (ReadU32LE(index) >= n) throw Exception(ExceptionKind::IndexOutOfRange, "Out of range");

    // The records point into the vector's buffer, which a move keeps.
    parsed->bytes = std::move(data);
    // The lists and slots are replaced before the table, so the old records outlive the old
    // pointers to them.
    firstLoad = std::move(firstList);
    bytesLoad = std::move(bytesList);
    infos = std::move(slots);
    table = std::move(parsed);
    isLoaded = true;
}

// The slots hold positions, not names, so the lambda supplies the stored name for comparison. The
// returned pointer leads into the current table, and a later successful Setup may free it.
const ResourceInfo* VersionInfo::GetResourceInfo(std::string_view md5Name) const {
    if (!table) return nullptr;
    const std::vector<ResourceInfo>& records = table->records;
    const std::uint32_t position = infos.Find(md5Name, NameSlots::Hash(md5Name), [&](std::uint32_t p) {
        return std::string_view(records[p].Name);
    });
    return position == NameSlots::npos ? nullptr : &records[position];
}

// A record may itself store 0, so a result of 0 does not prove that the name is unknown.
std::uint32_t VersionInfo::GetResourceCRC(std::string_view md5Name) const {
    const ResourceInfo* info = GetResourceInfo(md5Name);
    return info ? info->CRCValue : 0;
}

const DependencyList* VersionInfo::GetAllDependencies(std::string_view md5Name) const {
    const ResourceInfo* info = GetResourceInfo(md5Name);
    return info && info->DepsCount ? &info->Deps : nullptr;
}

std::shared_ptr<const std::vector<ResourceInfo>> VersionInfo::SharedRecords() const {
    // The aliasing constructor points at the records but shares ownership of the whole table,
    // bytes included.
    return table ? std::shared_ptr<const std::vector<ResourceInfo>>(table, &table->records) : nullptr;
}

VersionInfo::InfoMap VersionInfo::CopyInfos() const {
    InfoMap copy;
    if (!table) return copy;
    copy.reserve(table->records.size());
    // Each value shares ownership of the table, and each key views its bytes. A key copied out of
    // the map is therefore valid only while some owner of the table remains.
    for (const ResourceInfo& info : table->records)
        copy.emplace(info.Name, std::shared_ptr<const ResourceInfo>(table, &info));
    return copy;
}

}  // namespace tarvix::resources
