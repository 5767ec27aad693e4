// Corrupt: damaged copies of a good manifest and index, the forms the readers must refuse.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvix::mkres {

struct DamagedFile {
    std::string name;   // file name, e.g. "manifest_truncated"
    std::string bytes;  // the damaged content
};

// From a manifest with at least two records: "manifest_truncated" (cut inside the record table),
// "manifest_duplicate_name", "manifest_index_out_of_range" (a dependency index equal to the
// record count) and "manifest_name_not_hex"; from an index with at least two records:
// "index_truncated" (a 39-byte tail after the records) and "index_bad_magic" (the second record).
// Throws core::Exception when an input is too small or does not parse.
std::vector<DamagedFile> DamagedForms(const std::string& manifest, const std::string& index);
// Writes every damaged form into `dir`.
void WriteDamagedForms(const std::vector<DamagedFile>& forms, const std::filesystem::path& dir);

}  // namespace tarvix::mkres
