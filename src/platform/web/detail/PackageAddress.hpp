// PackageAddress: the address a request reads for a package entry named in the device's archive form.
#pragma once

#include <string>

namespace tarvix::web::detail {

// A device reads "jar:file://<package>!/assets/<entry>" from inside its package; here the package's
// assets are the streaming folder. For the application's own package (the data path) this answers
// "file://<streaming folder>/<entry>"; any other address, and an entry with a ".." part, is answered
// unchanged (and fails as an unsupported or missing address).
std::string PackageAddress(const std::string& url);

}  // namespace tarvix::web::detail
