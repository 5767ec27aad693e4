// Guid: new random identifiers in their 36-character text form.
#pragma once

#include <string>
#include <string_view>

namespace tarvix::engine {

class Guid {
public:
    Guid() = delete;

    // A version-4 (random) identifier: lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12
    // joined by hyphens. Any thread.
    static std::string NewGuid();
    // True for exactly that form of 36 characters (either case of digit), whatever the version.
    static bool IsGuidText(std::string_view text);
};

}  // namespace tarvix::engine
