// UtilDigest: MD5 digests of texts and files as lower- or upper-case hexadecimal.
#include <fstream>

#include "platform/core/Exception.hpp"
#include "platform/native/common/Md5Digest.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using native::Md5Digest;

// Turns a failed digest step into an InvalidOperation exception, for example "MD5 update failed".
void check(bool done, const char* step) {
    if (!done) throw core::Exception(core::ExceptionKind::InvalidOperation, std::string("MD5 ") + step);
}

std::string hexOf(Md5Digest& md5, bool upper) {
    Md5Digest::Hex hex;
    check(md5.finish(hex, upper), "final failed");
    // The length is given explicitly, so the text does not depend on a terminating zero in the
    // array.
    return {hex.data(), hex.size()};
}

std::string digestOf(std::string_view bytes, bool upper) {
    Md5Digest md5;
    check(md5.started(), "is not available");
    check(md5.add(bytes.data(), bytes.size()), "update failed");
    return hexOf(md5, upper);
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
// Non-ASCII spaces are not recognised.
bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string Util::md5(const std::string& source) { return digestOf(source, false); }

std::string Util::md5file(const std::string& file) {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw core::Exception("FileNotFoundException", "Could not find file '" + file + "'.");
        Md5Digest md5;
        check(md5.started(), "is not available");
        char buffer[1 << 14];
        // A short last block makes read() fail although bytes arrived, so gcount() keeps the loop
        // going for them: 20000 bytes are hashed as 16384 and then 3616. An empty file yields the
        // digest of no bytes.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            check(md5.add(buffer, static_cast<size_t>(in.gcount())), "update failed");
        // End of file and a read error both end the loop, and bad() tells them apart.
        if (in.bad()) throw core::Exception("IOException", "read error in '" + file + "'");
        return hexOf(md5, false);
    } catch (const core::Exception& failure) {
        // Callers see kind Other for each core::Exception raised above, with the original message
        // kept in the text.
        throw core::Exception(core::ExceptionKind::Other, "md5file() fail, error:" + failure.Message());
    }
}

// Unlike md5(), this trims surrounding white space and returns upper case. A text of nothing but
// white space is hashed as empty.
std::string Util::GetMD5Str(const std::string& str) {
    size_t first = 0, last = str.size();
    while (first < last && isWhiteSpace(static_cast<unsigned char>(str[first]))) ++first;
    while (last > first && isWhiteSpace(static_cast<unsigned char>(str[last - 1]))) --last;
    return digestOf(std::string_view(str).substr(first, last - first), true);
}

}  // namespace tarvix::shell
