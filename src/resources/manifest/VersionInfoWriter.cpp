// VersionInfoWriter: header, fixed-size record table, then the dependency indexes.
#include "resources/manifest/VersionInfoWriter.hpp"

#include "platform/core/Exception.hpp"
#include "resources/common/LittleEndian.hpp"
#include "resources/manifest/VersionInfo.hpp"

namespace tarvix::resources {

// Writes the layout that VersionInfo::Setup reads. Dependency indexes, the two ends and repeated
// names are not checked here; Setup rejects bad indexes and repeats when it parses.
std::string WriteVersionInfo(const std::vector<ManifestRecord>& records, std::uint32_t firstEnd,
                             std::uint32_t bytesEnd, std::uint32_t leadingWord) {
    std::string out;
    AppendU32LE(out, leadingWord);
    AppendU32LE(out, std::uint32_t(records.size()));
    AppendU32LE(out, firstEnd);
    AppendU32LE(out, bytesEnd);
    for (const ManifestRecord& r : records) {
        // The count is stored in one byte, so 255 is the largest that fits.
        if (r.deps.size() > 255)
            throw core::Exception(core::ExceptionKind::Argument, "Record " + r.name + " has more than 255 dependencies");
        // Cutting or zero-padding to exactly 32 bytes keeps each record 41 bytes long, which the
        // reader's offsets depend on.
        std::string name = r.name.substr(0, VersionInfo::NameSize);
        name.resize(VersionInfo::NameSize, '\0');
        out += name;
        AppendU32LE(out, r.crc);
        AppendU32LE(out, r.size);
        out.push_back(char(r.deps.size()));
    }
    // A second pass is needed because the indexes start only after the last record, at 16 + 41 *
    // N.
    for (const ManifestRecord& r : records)
        for (std::uint32_t d : r.deps) AppendU32LE(out, d);
    return out;
}

}  // namespace tarvix::resources
