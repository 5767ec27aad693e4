// VoiceServices: loopback stand-ins of the voice server and the speech service (cpp-httplib), which
// check every request they get and answer as a test asks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tarvix::voice::testing {

class VoiceServices {
public:
    enum class Answer { Success, Unauthorized, ServerError, NotJson, Stall, NotFound };

    VoiceServices();
    ~VoiceServices();

    std::string base() const;  // "http://127.0.0.1:<port>"
    std::string uploadUrl() const { return base() + "/upload"; }
    std::string downloadUrl() const { return base() + "/voice/"; }

    void answerUploads(Answer answer);
    void answerDownloads(Answer answer);
    void answerToken(Answer answer);
    // Success answers `{"err_msg": "success.", "result": <results>}` or `recognitionJson` when given.
    void answerRecognition(Answer answer, std::vector<std::string> results = {"hello"},
                           std::string recognitionJson = {});
    // Ends every stalled request (they answer 500) and stalls no more.
    void release();
    // What the speech service expects.
    void expectCredentials(std::string apiId, std::string key, std::string secret, std::string token);

    void store(const std::string& serverId, const std::string& voiceId, std::vector<uint8_t> clip);
    std::optional<std::vector<uint8_t>> stored(const std::string& serverId, const std::string& voiceId) const;

    // Whatever a check found wrong, one line each.
    std::vector<std::string> problems() const;
    std::vector<std::string> uploadedIds() const;
    std::vector<std::string> downloadedIds() const;
    int tokenRequests() const;
    int recognitionRequests() const;
    int maxConcurrentUploads() const;
    // Requests being answered now.
    int stalled() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace tarvix::voice::testing
