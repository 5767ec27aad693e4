// VersionInfo: manifest parsing into a fresh record table, swapped in only when the parse succeeds.
#include "resources/manifest/VersionInfo.hpp"

#include "platform/core/Exception.hpp"
#include "resources/common/LittleEndian.hpp"

#include <functional>

namespace tarvix::resources {

namespace {

using core::Exception;
using core::ExceptionKind;

std::size_t NameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

// The slot holding `name`, or the free slot where it belongs.
std::size_t SlotOf(const std::vector<const ResourceInfo*>& slots, std::string_view name) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = NameHash(name) & mask;
    while (slots[i] && slots[i]->Name != name) i = (i + 1) & mask;
    return i;
}

[[noreturn]] void Truncated(std::size_t need, std::size_t have) {
    throw Exception(ExceptionKind::Format, "Manifest is truncated: " + std::to_string(need) +
                                               " bytes needed, " + std::to_string(have) + " present");
}

}  // namespace

void VersionInfo::Setup(std::span<const std::uint8_t> data) {
    if (data.size() < HeaderSize) Truncated(HeaderSize, data.size());
    const std::uint8_t* p = data.data();
    const std::uint32_t n = ReadU32LE(p + 4);
    const std::uint32_t f = ReadU32LE(p + 8);
    const std::uint32_t b = ReadU32LE(p + 12);
    const std::size_t tableEnd = HeaderSize + std::size_t(n) * RecordSize;
    if (data.size() < tableEnd) Truncated(tableEnd, data.size());

    auto table = std::make_shared<std::vector<ResourceInfo>>(n);
    std::size_t capacity = 16;
    while (capacity < std::size_t(n) * 2) capacity *= 2;
    std::vector<const ResourceInfo*> names(capacity, nullptr);
    std::vector<const ResourceInfo*> bytesList, firstList;
    std::size_t depWords = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* r = p + HeaderSize + std::size_t(i) * RecordSize;
        ResourceInfo& info = (*table)[i];
        info.Name.assign(reinterpret_cast<const char*>(r), NameSize);
        if (!IsMd5Name(info.Name))
            throw Exception(ExceptionKind::Format,
                            "Manifest record " + std::to_string(i) + " has a name that is not 32 hexadecimal characters");
        info.CRCValue = ReadU32LE(r + 32);
        info.Size = ReadU32LE(r + 36);
        info.DepsCount = r[40];
        depWords += info.DepsCount;
        const std::size_t slot = SlotOf(names, info.Name);
        if (names[slot])
            throw Exception(ExceptionKind::Argument, "An item with the same key has already been added. Key: " + info.Name);
        names[slot] = &info;
        if (i < b)
            bytesList.push_back(&info);
        else if (i < f)
            firstList.push_back(&info);
    }

    const std::size_t end = tableEnd + depWords * 4;
    if (data.size() < end) Truncated(end, data.size());
    const std::uint8_t* dep = p + tableEnd;
    for (ResourceInfo& info : *table) {
        info.Deps.reserve(info.DepsCount);
        for (std::uint8_t d = 0; d < info.DepsCount; ++d, dep += 4) {
            const std::uint32_t index = ReadU32LE(dep);
            if (index >= n) throw Exception(ExceptionKind::IndexOutOfRange, "Out of range");
            info.Deps.push_back((*table)[index].Name);
        }
    }

    firstLoad = std::move(firstList);
    bytesLoad = std::move(bytesList);
    infos = std::move(names);
    records = std::move(table);
    isLoaded = true;
}

const ResourceInfo* VersionInfo::GetResourceInfo(std::string_view md5Name) const {
    return infos.empty() ? nullptr : infos[SlotOf(infos, md5Name)];
}

std::uint32_t VersionInfo::GetResourceCRC(std::string_view md5Name) const {
    const ResourceInfo* info = GetResourceInfo(md5Name);
    return info ? info->CRCValue : 0;
}

const std::vector<std::string_view>* VersionInfo::GetAllDependencies(std::string_view md5Name) const {
    const ResourceInfo* info = GetResourceInfo(md5Name);
    return info && info->DepsCount ? &info->Deps : nullptr;
}

VersionInfo::InfoMap VersionInfo::CopyInfos() const {
    InfoMap copy;
    if (!records) return copy;
    copy.reserve(records->size());
    for (const ResourceInfo& info : *records) copy.emplace(info.Name, std::shared_ptr<const ResourceInfo>(records, &info));
    return copy;
}

}  // namespace tarvix::resources
