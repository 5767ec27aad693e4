// Md5Digest: MD5 through OpenSSL's EVP interface, with the digest fetched once for the process and
// one context per thread reused, so that the digest of a short text costs little more than MD5.
#pragma once

#include <array>
#include <cstddef>

struct evp_md_ctx_st;

namespace tarvix::native {

class Md5Digest {
public:
    static constexpr std::size_t kHexSize = 32;
    using Hex = std::array<char, kHexSize>;

    // Starts a digest on this thread's context. One digest at a time per thread: a new one
    // abandons the one running.
    Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    // False when MD5 is not available; every other member then fails too.
    bool started() const noexcept { return started_; }
    bool add(const void* data, std::size_t size);
    // The hexadecimal digest of what was added (lower- or upper-case digits).
    bool finish(Hex& hex, bool upper);

private:
    evp_md_ctx_st* context_;
    bool started_;
};

}  // namespace tarvix::native
