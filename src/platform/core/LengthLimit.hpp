// LengthLimit: byte counts handed to C libraries whose length parameters are narrower than size_t.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Exception.hpp"

namespace tarvix::core {

// `size` as the library's length type; a count beyond `limit` (by default the largest the type
// holds) fails with ArgumentOutOfRange naming `what`, so nothing is cut short silently.
template <class Length>
Length CheckedLength(size_t size, std::string_view what,
                     size_t limit = static_cast<size_t>(std::numeric_limits<Length>::max())) {
    if (size > limit)
        throw Exception(ExceptionKind::ArgumentOutOfRange, std::string(what) + ": " + std::to_string(size) +
                                                               " bytes is more than the " +
                                                               std::to_string(limit) + " it can take");
    return static_cast<Length>(size);
}

}  // namespace tarvix::core
