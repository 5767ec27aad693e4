// Compression: deflate and bounded-chunk inflate over zlib.
#include "script_api/globals/Compression.hpp"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bridge/state/LuaDLL.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/LengthLimit.hpp"
#include "script_api/globals/PlainCall.hpp"

namespace tarvix::script_api {

namespace {

// Packs and unpacks zlib streams for scripts. The two script functions check their arguments, pass
// the bytes to `Compression::deflate` or `Compression::inflate`, and push the resulting string;
// `plainCall` turns a thrown failure into a script error. Deflating is a single call into a buffer
// sized for the worst case, while inflating loops in steps of at most `kChunk` bytes. No state
// outlives a call.
constexpr size_t kChunk = 64 * 1024;

// `msg` is null when zlib has no detail to give, so it is tested before it is appended.
core::Exception zlibFailure(const char* what, const z_stream& stream) {
    return core::Exception("ZlibException",
                           std::string(what) + (stream.msg ? std::string(": ") + stream.msg : ""));
}

int compress(lua_State* L) {
    const int type = lua_type(L, 1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return 0;
    size_t size = 0;
    const char* bytes = lua_tolstring(L, 1, &size);
    const std::string stream = Compression::deflate({bytes, size});
    lua_pushlstring(L, stream.data(), stream.size());
    // The size is that of the uncompressed text, the value a script later hands to UnCompress as
    // the length. A number argument counts as its text: 125 gives 3.
    lua_pushnumber(L, static_cast<lua_Number>(size));
    return 2;
}

int unCompress(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) return 0;
    // Read as every integer argument is: a numeric string gives its number, any other value 0.
    const int64_t requested = bridge::LuaDLL::numberToInt64(lua_tonumber(L, 2));
    // Checked before the cast to `size_t` and before `inflate` allocates: 67108864 still passes,
    // 67108865 and -1 do not.
    if (requested < 0 || requested > Compression::kMaxUnCompressLength)
        throw core::Exception(
            core::ExceptionKind::ArgumentOutOfRange,
            "UnCompress: the length must be from 0 to " + std::to_string(Compression::kMaxUnCompressLength));
    size_t size = 0;
    const char* stream = lua_tolstring(L, 1, &size);
    const std::string bytes = Compression::inflate({stream, size}, static_cast<size_t>(requested));
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

}  // namespace

std::string Compression::deflate(std::string_view bytes) {
    const uInt size = core::CheckedLength<uInt>(bytes.size(), "Compress");
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) throw zlibFailure("deflateInit failed", stream);
    // A scope guard, set up only once `deflateInit` has succeeded: it runs `deflateEnd` on the
    // return and on each throw below.
    const std::unique_ptr<z_stream, int (*)(z_streamp)> end(&stream, &deflateEnd);
    // `deflateBound` is the largest size the output can reach, so one `Z_FINISH` call must end the
    // stream and any result but `Z_STREAM_END` is a failure.
    const uInt bound =
        core::CheckedLength<uInt>(deflateBound(&stream, size), "Compress: the compressed form");
    std::string out(bound, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = size;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = bound;
    if (::deflate(&stream, Z_FINISH) != Z_STREAM_END) throw zlibFailure("deflate failed", stream);
    out.resize(stream.total_out);
    return out;
}

std::string Compression::inflate(std::string_view input, size_t length) {
    const uInt size = core::CheckedLength<uInt>(input.size(), "UnCompress");
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw zlibFailure("inflateInit failed", stream);
    // Filled with zeros up front, which provides the padding: 3 inflated bytes with `length` 5
    // leave two zero bytes at the end.
    std::string out(length, '\0');
    char scratch[kChunk];
    size_t kept = 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = size;
    int result = Z_OK;
    // With `length` 100000 and 150000 bytes of output, full steps store 65536 and then 34464
    // bytes, and the other 50000 go to `scratch`. Reading on past `length` lets zlib reach the end
    // of the stream and its checksum.
    while (result == Z_OK) {
        const bool room = kept < length;
        char* target = room ? out.data() + kept : scratch;
        const size_t space = room ? std::min(length - kept, kChunk) : kChunk;
        stream.next_out = reinterpret_cast<Bytef*>(target);
        stream.avail_out = static_cast<uInt>(space);
        result = ::inflate(&stream, Z_NO_FLUSH);
        if (room) kept += space - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // When the input runs out early, the next call makes no progress and gives `Z_BUF_ERROR`.
    // Empty input ends here too.
    if (result == Z_OK || result == Z_BUF_ERROR)
        throw core::Exception("ZlibException", "the compressed string is truncated");
    if (result != Z_STREAM_END) throw zlibFailure("the compressed string is corrupt", stream);
    return out;
}

int Compression::Compress(lua_State* L) { return plainCall<compress>(L); }
int Compression::UnCompress(lua_State* L) { return plainCall<unCompress>(L); }

}  // namespace tarvix::script_api
