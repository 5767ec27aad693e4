// VoiceUpload: the body's parts in their fixed order.
#include "voice/manager/VoiceUpload.hpp"

#include <cstdio>

#include "platform/engine/SystemTicks.hpp"

namespace tarvix::voice {

std::string VoiceUpload::NewBoundary() {
    // A 64-bit value has at most 16 hexadecimal digits, which with the terminating zero fill the
    // 17 characters.
    char text[17];
    std::snprintf(text, sizeof text, "%llx",
                  static_cast<unsigned long long>(engine::SystemTicks::LocalDateTimeTicks()));
    return text;
}

// Body and Headers must be given the same boundary, since the server splits the body by the one
// named in the Content-Type header.
std::vector<uint8_t> VoiceUpload::Body(const std::string& boundary, const std::string& serverId,
                                       const std::string& voiceId, std::span<const uint8_t> clip) {
    // Each part is a delimiter line, its headers, an empty line and its content. The doubled CR LF
    // at the end is that empty line, so the clip's bytes follow directly.
    const std::string head = "--" + boundary + "\r\n" +
                             "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                             "Content-disposition: form-data; name=\"server\"\r\n"
                             "\r\n" +
                             serverId + "\r\n" + "--" + boundary + "\r\n" +
                             "Content-Type: application/octet-stream\r\n"
                             "Content-disposition: form-data; name=\"voice\"; filename=\"" +
                             voiceId + ".amr\"\r\n" + "\r\n";
    // The leading CR LF belongs to the delimiter and not to the clip; the two dashes after the
    // boundary mark the end of the body.
    const std::string tail = "\r\n--" + boundary + "--\r\n";
    std::vector<uint8_t> body;
    // The final size is known here, so the three inserts cause no reallocation.
    body.reserve(head.size() + clip.size() + tail.size());
    body.insert(body.end(), head.begin(), head.end());
    body.insert(body.end(), clip.begin(), clip.end());
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}

std::vector<web::WebClient::Header> VoiceUpload::Headers(const std::string& boundary) {
    return {{"User-Agent", "Fennrook Game Voice Manager"},
            {"Accept", "*/*"},
            {"Accept-Encoding", "identity"},
            {"Content-Type", "multipart/form-data; boundary=\"" + boundary + "\""}};
}

}  // namespace tarvix::voice
