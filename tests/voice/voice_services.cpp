// VoiceServices: the handlers and their checks.
#include "voice_services.hpp"

#include <httplib.h>

#include <cctype>

#include "platform/web/WebForm.hpp"

namespace tarvix::voice::testing {

// Answers uploads, downloads, token requests and recognition requests from handlers that run on
// the server's threads and share one State with the test's thread. A handler notes the request,
// checks it, and then lets answerOther() replace the success answer with the one the test chose. A
// failed check becomes a line in the list of problems instead of stopping the test, so a test has
// to read that list at its end. Credentials and answers must be set before the requests they apply
// to. A stalled handler blocks until release(), which the destructor calls before it stops the
// server.
struct VoiceServices::State {
    // The mutex isn't recursive. problem() and the stall branch of answerOther() lock it, so a
    // handler must not hold it when it calls expect() or answerOther().
    mutable std::mutex lock;
    std::condition_variable released;
    Answer uploads = Answer::Success, downloads = Answer::Success, token = Answer::Success,
           recognition = Answer::Success;
    // Used to build the recognition answer while `recognitionJson` is empty.
    std::vector<std::string> results{"hello"};
    std::string recognitionJson;
    // Nothing sets this back to false, so after release() a Stall answer turns into an immediate
    // 500.
    bool stallsEnded = false;
    std::string apiId, key, secret, expectedToken = "tok";
    std::map<std::string, std::vector<uint8_t>> clips;  // "<server>/<id>"
    // `uploaded` lists accepted uploads, while `downloaded` lists each id asked for, found or not.
    std::vector<std::string> problems, uploaded, downloaded;
    // `uploadsNow` and `stalled` rise and fall with the requests; `maxUploads` keeps the highest
    // value `uploadsNow` has reached.
    int tokenRequests = 0, recognitionRequests = 0, uploadsNow = 0, maxUploads = 0, stalled = 0;

    void problem(std::string text) {
        std::lock_guard guard(lock);
        problems.push_back(std::move(text));
    }
    void expect(bool good, const std::string& what) {
        if (!good) problem(what);
    }
    // Answers as `answer` says; false when the handler is to answer success itself.
    bool answerOther(Answer answer, httplib::Response& res) {
        switch (answer) {
            case Answer::Success:
                return false;
            case Answer::Unauthorized:
                res.status = 401;
                break;
            case Answer::ServerError:
                res.status = 500;
                break;
            case Answer::NotFound:
                res.status = 404;
                break;
            // The status stays 200, so the client has to notice the bad answer by parsing it.
            case Answer::NotJson:
                res.status = 200;
                res.set_content("<html>not json</html>", "text/html");
                break;
            case Answer::Stall: {
                std::unique_lock guard(lock);
                ++stalled;
                // Waiting gives up the lock, so other handlers and the test's getters go on
                // meanwhile. The flag is tested before sleeping, so a release() that came earlier
                // isn't missed.
                released.wait(guard, [this] { return stallsEnded; });
                --stalled;
                res.status = 500;
                break;
            }
        }
        return true;
    }
};

namespace {

bool lowerHex(const std::string& text) {
    // The loop would accept an empty text, so it is refused here. "8dc0a1" passes and "8DC0A1"
    // does not, since isxdigit alone takes both cases.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string header(const httplib::Request& req, const char* name) {
    // The marker tells a missing header from an empty one, and shows up in the problem's text.
    return req.has_header(name) ? req.get_header_value(name) : "<none>";
}

// Checks one upload's headers and parts; answers the voice id, the server id and the clip.
bool readUpload(VoiceServices::State& state, const httplib::Request& req, std::string& id,
                std::string& server, std::vector<uint8_t>& clip) {
    const std::string type = header(req, "Content-Type");
    const std::string prefix = "multipart/form-data; boundary=\"";
    // Faults that leave nothing to read end the function with false, which makes the upload a 400.
    // The other checks record their problem and go on, so an upload with a wrong user agent is
    // still stored.
    if (type.rfind(prefix, 0) != 0 || type.back() != '"')
        return state.expect(false, "content type " + type), false;
    // The last 1 drops the closing quote. If the value ends right at the opening quote, the length
    // wraps round to npos and `b` is empty, which lowerHex() refuses.
    const std::string b = type.substr(prefix.size(), type.size() - prefix.size() - 1);
    state.expect(lowerHex(b), "boundary not lower-case hex: " + b);
    state.expect(header(req, "User-Agent") == "Fennrook Game Voice Manager",
                 "user agent " + header(req, "User-Agent"));
    state.expect(header(req, "Accept") == "*/*", "accept " + header(req, "Accept"));
    state.expect(header(req, "Accept-Encoding") == "identity",
                 "accept-encoding " + header(req, "Accept-Encoding"));
    state.expect(req.files.size() == 2, "parts " + std::to_string(req.files.size()));
    if (!req.has_file("server") || !req.has_file("voice"))
        return state.expect(false, "server or voice part"), false;
    const httplib::MultipartFormData serverPart = req.get_file_value("server");
    const httplib::MultipartFormData voicePart = req.get_file_value("voice");
    state.expect(serverPart.content_type == "text/plain; charset=\"utf-8\"",
                 "server part " + serverPart.content_type);
    state.expect(serverPart.filename.empty(), "server part file name");
    state.expect(voicePart.content_type == "application/octet-stream",
                 "voice part " + voicePart.content_type);
    const std::string suffix = ".amr";
    // A bare ".amr" is refused because it leaves no voice id. The size test also keeps compare()
    // from starting before the beginning of the name.
    if (voicePart.filename.size() <= suffix.size() ||
        voicePart.filename.compare(voicePart.filename.size() - suffix.size(), suffix.size(), suffix) != 0)
        return state.expect(false, "voice file name " + voicePart.filename), false;
    server = serverPart.content;
    id = voicePart.filename.substr(0, voicePart.filename.size() - suffix.size());
    clip.assign(voicePart.content.begin(), voicePart.content.end());
    // The size is tested first, because begin() + 6 must not run past the end of a short clip.
    state.expect(clip.size() >= 6 && std::string(clip.begin(), clip.begin() + 6) == "#!AMR\n",
                 "clip without AMR header");
    return true;
}

}  // namespace

// Registers the handlers, then binds, then starts the thread, and returns once the server is
// running, so a test can send requests straight away.
VoiceServices::VoiceServices()
    : m_state(std::make_shared<State>()), m_server(std::make_unique<httplib::Server>()) {
    std::shared_ptr<State> state = m_state;
    m_server->Post("/upload", [state](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard guard(state->lock);
            // Counting and taking the maximum happen under one lock: a second upload that arrives
            // during the first raises both numbers to 2. The lock ends before readUpload(), whose
            // checks may take it again.
            state->maxUploads = std::max(state->maxUploads, ++state->uploadsNow);
        }
        std::string id, server;
        std::vector<uint8_t> clip;
        // The request is checked even when the test wants another answer, so a retry after a 500
        // is examined too.
        const bool good = readUpload(*state, req, id, server, clip);
        if (!state->answerOther(state->uploads, res)) {
            res.status = good ? 200 : 400;
            // This guard ends with its block. Held any longer, it would deadlock with the one
            // taken below for the counter.
            std::lock_guard guard(state->lock);
            if (good) {
                state->clips[server + "/" + id] = clip;
                state->uploaded.push_back(id);
            }
        }
        std::lock_guard guard(state->lock);
        --state->uploadsNow;
    });
    m_server->Get(R"(/voice/([^/]+)/([^/]+)\.amr)", [state](const httplib::Request& req,
                                                            httplib::Response& res) {
        // "/voice/7/abc.amr" gives "7/abc", the same form of key that the upload handler and
        // store() write.
        const std::string key = std::string(req.matches[1]) + "/" + std::string(req.matches[2]);
        {
            std::lock_guard guard(state->lock);
            // Noted before the answer is chosen, so downloads that end in an error are in the list
            // as well.
            state->downloaded.push_back(req.matches[2]);
        }
        if (state->answerOther(state->downloads, res)) return;
        std::lock_guard guard(state->lock);
        auto found = state->clips.find(key);
        if (found == state->clips.end()) {
            res.status = 404;
            return;
        }
        res.set_content(std::string(found->second.begin(), found->second.end()), "application/octet-stream");
    });
    m_server->Post("/oauth/2.0/token", [state](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard guard(state->lock);
            ++state->tokenRequests;
        }
        state->expect(req.target == "/oauth/2.0/token?grant_type=client_credentials",
                      "token target " + req.target);
        // The order of the fields and their escaping are part of the check. `client_id` carries
        // the key; the API id is used in the recognition request instead.
        const std::string form = "client_id=" + web::EscapeFormValue(state->key) +
                                 "&client_secret=" + web::EscapeFormValue(state->secret);
        state->expect(req.body == form, "token form " + req.body);
        if (state->answerOther(state->token, res)) return;
        // The lifetime is given in seconds: 2592000 are 30 days.
        res.set_content("{\"access_token\": \"" + state->expectedToken + "\", \"expires_in\": 2592000}",
                        "application/json");
    });
    m_server->Post("/server_api", [state](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard guard(state->lock);
            ++state->recognitionRequests;
        }
        // The token must be the one handed out by the token handler, which shows that the client
        // passed it on.
        const std::string target = "/server_api?lan=zh&cuid=" + web::EscapeUrl(state->apiId) +
                                   "&token=" + web::EscapeUrl(state->expectedToken);
        state->expect(req.target == target, "recognition target " + req.target);
        state->expect(header(req, "Content-Type") == "audio /amr;rate=8000", "recognition type");
        state->expect(req.body.rfind("#!AMR\n", 0) == 0, "recognition body without AMR header");
        if (state->answerOther(state->recognition, res)) return;
        std::string json = state->recognitionJson;
        if (json.empty()) {
            // Results "a" and "b" give ["a", "b"], and an empty list gives []. The strings go in
            // as they are, so they must already be valid between JSON quotes.
            json = "{\"err_msg\": \"success.\", \"result\": [";
            for (size_t i = 0; i < state->results.size(); ++i)
                json += (i ? ", \"" : "\"") + state->results[i] + "\"";
            json += "]}";
        }
        res.set_content(json, "application/json");
    });
    m_server->set_keep_alive_max_count(1);  // no idle connection holds up the stop
    // The port is chosen by the system and known before the thread starts, so base() needs no
    // lock.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) std::this_thread::yield();
}

VoiceServices::~VoiceServices() {
    // The order matters: a handler still waiting in a stall would hold up the stop and the join.
    // The thread must be joined before its member is destroyed, or the program is terminated.
    release();
    m_server->stop();
    m_thread.join();
}

std::string VoiceServices::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

// The answer holds for later uploads until it is changed again; it isn't used up by one request.
void VoiceServices::answerUploads(Answer answer) {
    std::lock_guard guard(m_state->lock);
    m_state->uploads = answer;
}
void VoiceServices::answerDownloads(Answer answer) {
    std::lock_guard guard(m_state->lock);
    m_state->downloads = answer;
}
void VoiceServices::answerToken(Answer answer) {
    std::lock_guard guard(m_state->lock);
    m_state->token = answer;
}
// Replaces the three settings together, so a call with just an answer also brings back the result
// "hello" and drops an earlier JSON text.
void VoiceServices::answerRecognition(Answer answer, std::vector<std::string> results,
                                      std::string recognitionJson) {
    std::lock_guard guard(m_state->lock);
    m_state->recognition = answer;
    m_state->results = std::move(results);
    m_state->recognitionJson = std::move(recognitionJson);
}

void VoiceServices::release() {
    {
        std::lock_guard guard(m_state->lock);
        // Set under the lock, so a handler that has just tested the flag is already waiting when
        // the notification comes.
        m_state->stallsEnded = true;
    }
    m_state->released.notify_all();
}

void VoiceServices::expectCredentials(std::string apiId, std::string key, std::string secret,
                                      std::string token) {
    std::lock_guard guard(m_state->lock);
    m_state->apiId = std::move(apiId);
    m_state->key = std::move(key);
    m_state->secret = std::move(secret);
    m_state->expectedToken = std::move(token);
}

void VoiceServices::store(const std::string& serverId, const std::string& voiceId,
                          std::vector<uint8_t> clip) {
    std::lock_guard guard(m_state->lock);
    // Overwrites a clip with the same ids. The clip isn't checked, and its id doesn't appear in
    // uploadedIds().
    m_state->clips[serverId + "/" + voiceId] = std::move(clip);
}

// Hands out a copy made under the lock. No value means that nothing is stored under the ids, which
// differs from an empty clip.
std::optional<std::vector<uint8_t>> VoiceServices::stored(const std::string& serverId,
                                                          const std::string& voiceId) const {
    std::lock_guard guard(m_state->lock);
    auto found = m_state->clips.find(serverId + "/" + voiceId);
    if (found == m_state->clips.end()) return std::nullopt;
    return found->second;
}

// The copy is a snapshot; problems found later need another call.
std::vector<std::string> VoiceServices::problems() const {
    std::lock_guard guard(m_state->lock);
    return m_state->problems;
}
// Ids in the order in which the uploads were accepted. Refused uploads and those given another
// answer are left out.
std::vector<std::string> VoiceServices::uploadedIds() const {
    std::lock_guard guard(m_state->lock);
    return m_state->uploaded;
}
std::vector<std::string> VoiceServices::downloadedIds() const {
    std::lock_guard guard(m_state->lock);
    return m_state->downloaded;
}
// Counts requests whatever they were answered, so a test can tell a reused token from a new one.
int VoiceServices::tokenRequests() const {
    std::lock_guard guard(m_state->lock);
    return m_state->tokenRequests;
}
int VoiceServices::recognitionRequests() const {
    std::lock_guard guard(m_state->lock);
    return m_state->recognitionRequests;
}
// The peak since construction; it doesn't fall when the uploads end.
int VoiceServices::maxConcurrentUploads() const {
    std::lock_guard guard(m_state->lock);
    return m_state->maxUploads;
}
// Counts the requests held in a Stall answer at this moment. A test can wait for it to rise before
// it goes on.
int VoiceServices::stalled() const {
    std::lock_guard guard(m_state->lock);
    return m_state->stalled;
}

}  // namespace tarvix::voice::testing
