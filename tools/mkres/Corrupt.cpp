// Corrupt: each damaged form is the good input rewritten with one fault.
#include "mkres/Corrupt.hpp"

#include "mkres/ResourceTree.hpp"
#include "platform/core/Exception.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/common/LittleEndian.hpp"
#include "resources/manifest/VersionInfo.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"

namespace tarvix::mkres {

namespace {

using resources::ManifestRecord;

struct ParsedManifest {
    std::vector<ManifestRecord> records;
    std::uint32_t first = 0, bytes = 0;
};

std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Runs the client's parser first, because it throws on a bad manifest; the raw reads below do no
// bounds checks and rely on that. They then pick the same bytes apart again so that the indices
// can be edited as numbers.
ParsedManifest Parse(const std::string& manifest) {
    resources::VersionInfo info;
    info.Setup(Span(manifest));
    const auto* p = reinterpret_cast<const std::uint8_t*>(manifest.data());
    ParsedManifest out{{}, resources::ReadU32LE(p + 8), resources::ReadU32LE(p + 12)};
    const std::uint32_t n = resources::ReadU32LE(p + 4);
    // The dependency indices of all records form one run behind the table. With two records it
    // starts at 16 + 41 * 2 = 98.
    const std::uint8_t* dep = p + 16 + 41 * std::size_t(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* r = p + 16 + 41 * std::size_t(i);
        ManifestRecord record{std::string(reinterpret_cast<const char*>(r), 32), resources::ReadU32LE(r + 32),
                              resources::ReadU32LE(r + 36), {}};
        out.records.push_back(std::move(record));
    }
    // `dep` is not reset between records: if record 0 has two dependencies, record 1's first index
    // is read 8 bytes into the run. The count is the record's last byte, at offset 40.
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint8_t d = 0; d < p[16 + 41 * std::size_t(i) + 40]; ++d, dep += 4)
            out.records[i].deps.push_back(resources::ReadU32LE(dep));
    return out;
}

std::string Write(const ParsedManifest& m) { return resources::WriteVersionInfo(m.records, m.first, m.bytes); }

}  // namespace

std::vector<DamagedFile> DamagedForms(const std::string& manifest, const std::string& index) {
    const ParsedManifest good = Parse(manifest);
    // The edits below touch records 0 and 1, and the cut at 77 bytes falls inside the table only
    // when a second record exists.
    if (good.records.size() < 2)
        throw core::Exception(core::ExceptionKind::Argument, "the manifest needs at least two records");
    resources::DiskInfo goodIndex;
    goodIndex.Setup(Span(index));
    const std::size_t whole = goodIndex.Infos().size() * resources::DiskInfo::FileInfoSize;
    if (goodIndex.Infos().size() < 2)
        throw core::Exception(core::ExceptionKind::Argument, "the index needs at least two records");

    std::vector<DamagedFile> forms;
    // Leaves the header, record 0 and the first 20 characters of record 1's name.
    forms.push_back({"manifest_truncated", manifest.substr(0, 16 + 41 + 20)});
    ParsedManifest dup = good;
    dup.records[1].name = dup.records[0].name;
    forms.push_back({"manifest_duplicate_name", Write(dup)});
    ParsedManifest range = good;
    // Valid indices run from 0 to the count less one, so the count is the smallest bad one: 2 for
    // two records.
    range.records[0].deps.push_back(std::uint32_t(range.records.size()));
    forms.push_back({"manifest_index_out_of_range", Write(range)});
    ParsedManifest hex = good;
    hex.records[1].name[0] = 'z';
    forms.push_back({"manifest_name_not_hex", Write(hex)});

    // The tail repeats the start of the good index, so it opens like a proper record and only its
    // length is wrong.
    std::string truncated = index.substr(0, whole) + index.substr(0, 39);
    forms.push_back({"index_truncated", truncated});
    std::string badMagic = index.substr(0, whole);
    // XOR with a nonzero value changes the byte whatever it held. The first record stays intact,
    // so DumpAny still takes the file for an index.
    badMagic[resources::DiskInfo::FileInfoSize] ^= 0x5a;
    forms.push_back({"index_bad_magic", badMagic});
    return forms;
}

void WriteDamagedForms(const std::vector<DamagedFile>& forms, const std::filesystem::path& dir) {
    for (const DamagedFile& f : forms) WriteWholeFile(dir / f.name, f.bytes);
}

}  // namespace tarvix::mkres
