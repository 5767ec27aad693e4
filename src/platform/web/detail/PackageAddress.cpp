// PackageAddress: the archive form of a package entry mapped onto the streaming folder.
#include "platform/web/detail/PackageAddress.hpp"

#include <string_view>

#include "platform/engine/Application.hpp"

namespace tarvix::web::detail {
namespace {

// Rewrites an archive address inside the application's own package into a file address under the
// streaming assets folder. It strips the scheme, the data path and the assets marker in turn, and
// hands back the input unchanged at the first one that does not match.
constexpr std::string_view kArchiveScheme = "jar:file://";
constexpr std::string_view kAssetsFolder = "!/assets/";

bool leavesItsFolder(std::string_view entry) {
    // Running while start <= size also checks a last part that follows the final slash. "a/.."
    // splits into "a" and ".." and is refused, while "a..b" passes because only a whole part
    // counts.
    for (size_t start = 0; start <= entry.size();) {
        const size_t slash = std::min(entry.find('/', start), entry.size());
        if (entry.substr(start, slash - start) == "..") return true;
        start = slash + 1;
    }
    return false;
}

}  // namespace

std::string PackageAddress(const std::string& url) {
    const std::string_view address(url);
    if (!address.starts_with(kArchiveScheme)) return url;
    const std::string_view rest = address.substr(kArchiveScheme.size());
    const std::string& package = engine::Application::DataPath();
    if (!rest.starts_with(package) || !rest.substr(package.size()).starts_with(kAssetsFolder)) return url;
    const std::string_view entry = rest.substr(package.size() + kAssetsFolder.size());
    if (leavesItsFolder(entry)) return url;
    return "file://" + engine::Application::StreamingAssetsPath() + "/" + std::string(entry);
}

}  // namespace tarvix::web::detail
