// UtilDigest: MD5 digests through OpenSSL's EVP interface.
#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "platform/core/Exception.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

struct DigestContext {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};

    DigestContext() {
        if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
            throw core::Exception(core::ExceptionKind::InvalidOperation, "MD5 is not available");
    }
    void add(const void* data, size_t size) {
        if (EVP_DigestUpdate(context.get(), data, size) != 1)
            throw core::Exception(core::ExceptionKind::InvalidOperation, "MD5 update failed");
    }
    std::string hex(bool upper) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1)
            throw core::Exception(core::ExceptionKind::InvalidOperation, "MD5 final failed");
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < size; ++i) {
            text += digits[digest[i] >> 4];
            text += digits[digest[i] & 15];
        }
        return text;
    }
};

std::string digestOf(std::string_view bytes, bool upper) {
    DigestContext md5;
    md5.add(bytes.data(), bytes.size());
    return md5.hex(upper);
}

bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string Util::md5(const std::string& source) { return digestOf(source, false); }

std::string Util::md5file(const std::string& file) {
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw core::Exception("FileNotFoundException", "Could not find file '" + file + "'.");
        DigestContext md5;
        char buffer[1 << 14];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            md5.add(buffer, static_cast<size_t>(in.gcount()));
        if (in.bad()) throw core::Exception("IOException", "read error in '" + file + "'");
        return md5.hex(false);
    } catch (const core::Exception& failure) {
        throw core::Exception(core::ExceptionKind::Other, "md5file() fail, error:" + failure.Message());
    }
}

std::string Util::GetMD5Str(const std::string& str) {
    size_t first = 0, last = str.size();
    while (first < last && isWhiteSpace(static_cast<unsigned char>(str[first]))) ++first;
    while (last > first && isWhiteSpace(static_cast<unsigned char>(str[last - 1]))) --last;
    return digestOf(std::string_view(str).substr(first, last - first), true);
}

}  // namespace tarvix::shell
