// Compression: the zlib streams of the global functions Compress and UnCompress.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <string>
#include <string_view>

namespace tarvix::script_api {

class Compression {
public:
    // The largest length UnCompress accepts (64 MiB): a larger or negative one is a script error,
    // raised before anything is allocated.
    static constexpr int64_t kMaxUnCompressLength = int64_t{64} << 20;

    Compression() = delete;

    // A zlib stream (RFC 1950) of the bytes, deflated at the default level. Input whose size or
    // compressed bound does not fit zlib's 32-bit lengths fails (ArgumentOutOfRange).
    static std::string deflate(std::string_view bytes);
    // The first `length` bytes of the inflated stream, padded with zero bytes to exactly `length`.
    // The whole stream is inflated in bounded chunks, so a corrupt or truncated stream fails
    // (core::Exception) however long its output is. A stream longer than zlib's 32-bit lengths
    // fails (ArgumentOutOfRange).
    static std::string inflate(std::string_view stream, size_t length);

    // Compress(s) -> compressed string, length of s; nothing when s is no string or number.
    static int Compress(lua_State* L);
    // UnCompress(z, n) -> string of exactly n bytes; nothing when z is no string. n is read as
    // integer arguments are (a numeric string gives its number, any other value 0).
    static int UnCompress(lua_State* L);
};

}  // namespace tarvix::script_api
