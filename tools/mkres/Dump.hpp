// Dump: a manifest or an index as text, one line per record.
#pragma once

#include <span>
#include <string>

namespace tarvix::mkres {

// "manifest records=N first=F bytes=B" then "i name crc=hex size=n list=bytes|first|- deps=a,b".
// Throws core::Exception when the manifest does not parse.
std::string DumpManifest(std::span<const std::uint8_t> bytes);
// "index records=N" then "k name crc=hex".
std::string DumpIndex(std::span<const std::uint8_t> bytes);
// An index when the data starts with the record magic, else a manifest.
std::string DumpAny(std::span<const std::uint8_t> bytes);

}  // namespace tarvix::mkres
