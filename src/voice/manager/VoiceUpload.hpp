// VoiceUpload: the voice server's multipart upload body and its headers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/web/WebClient.hpp"

namespace tarvix::voice {

class VoiceUpload {
public:
    VoiceUpload() = delete;

    // The local date-time tick count in lower-case hexadecimal.
    static std::string NewBoundary();
    // The "server" text part, then the "voice" file part "<voiceId>.amr" with the clip; CR LF lines.
    static std::vector<uint8_t> Body(const std::string& boundary, const std::string& serverId,
                                     const std::string& voiceId, std::span<const uint8_t> clip);
    static std::vector<web::WebClient::Header> Headers(const std::string& boundary);
};

}  // namespace tarvix::voice
