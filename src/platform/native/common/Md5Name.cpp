// Md5Name: the MD5 digest of a name, as the package and the resource tools name files.
#include <cstdlib>
#include <cstring>

#include "platform/native/common/EasyCommon.hpp"
#include "platform/native/common/Md5Digest.hpp"

extern "C" char* Easy_MD5String(const char* fileName, int32_t strLen) {
    if (!fileName || strLen < 0) return nullptr;
    tarvix::native::Md5Digest md5;
    tarvix::native::Md5Digest::Hex hex;
    if (!md5.add(fileName, static_cast<size_t>(strLen)) || !md5.finish(hex, false)) return nullptr;
    char* text = static_cast<char*>(std::malloc(hex.size() + 1));
    if (!text) return nullptr;
    std::memcpy(text, hex.data(), hex.size());
    text[hex.size()] = '\0';
    return text;
}

extern "C" void Easy_ReleaseMD5String(char* digest) { std::free(digest); }
