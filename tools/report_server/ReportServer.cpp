// ReportServer: the services on cpp-httplib, their signature checks and the request record.

#include "ReportServer.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "ReportSignatures.hpp"
#include "platform/device/Json.hpp"

namespace report_server {
namespace {

// Returns 0 to 15 for a hexadecimal digit in either case and -1 for other characters, which
// DecodeFormText uses to tell an escape from a plain percent sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: "a%20b+c" becomes "a b c". A percent sign without two hexadecimal digits
// after it is kept as it stands, so "100%" and "%zz" pass through unchanged.
std::string DecodeFormText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // Must be handled here and not after decoding, or a plus sign sent as "%2B" would turn
            // into a space too.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at '&' and '=' before decoding, so an encoded "%26" or "%3D" stays inside its value.
// "a=1&b" gives (a, 1) and (b, empty). Order and duplicates are kept, and a trailing '&' adds no
// field.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!body.empty()) {
        size_t end = body.find('&');
        std::string_view pair = body.substr(0, end);
        // Only the first '=' separates: "sign=ab==" has the value "ab==".
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            fields.emplace_back(DecodeFormText(pair), "");
        } else {
            fields.emplace_back(DecodeFormText(pair.substr(0, eq)), DecodeFormText(pair.substr(eq + 1)));
        }
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + 1);
    }
    return fields;
}

// The first of several fields with the same name wins. A missing field and an empty one look the
// same to the caller.
std::string FormField(const RecordedRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.form) {
        if (key == name) return value;
    }
    return {};
}

// A missing member, or one that is not a string, reads as empty text, so a number in "date" enters
// the signature as nothing.
std::string JsonString(const tarvix::device::Json& document, const char* name) {
    const tarvix::device::Json* member = document.Find(name);
    if (member == nullptr || member->kind != tarvix::device::Json::Kind::String) return {};
    return member->text;
}

}  // namespace

// The handlers run on the server's pool threads while the owner calls the setters and getters from
// its own, so behaviours and requests are touched only under the mutex. The configuration is not
// changed once the routes are installed and is read without it.
struct ReportServer::Impl {
    explicit Impl(ServerConfig configIn) : config(std::move(configIn)) {}

    struct Behaviour {
        AnswerMode mode = AnswerMode::Good;
        std::chrono::milliseconds delay{0};
    };

    Behaviour BehaviourOf(Service service) {
        std::lock_guard lock(mutex);
        // A service without an entry gets a default one here: a good answer, no delay. The result
        // is a copy, so Answer can sleep without holding the mutex.
        return behaviours[service];
    }

    void Record(RecordedRequest request) {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(request));
    }

    // Leaves signatureValid false; the handlers that check a signature set it before they pass the
    // record on.
    RecordedRequest Capture(Service service, const httplib::Request& req) {
        RecordedRequest record;
        record.service = service;
        record.method = req.method;
        record.path = req.path;
        // emplace does not overwrite, so a repeated query parameter keeps the first value met.
        for (const auto& [key, value] : req.params) record.query.emplace(key, value);
        record.body = req.body;
        if (req.method == "POST") record.form = ParseForm(req.body);
        return record;
    }

    // Records the request, waits as told, then answers with the good text or as the mode says.
    void Answer(Service service, RecordedRequest record, httplib::Response& res, const std::string& good,
                const std::string& malformed, const char* contentType = "text/plain") {
        // Read once, before the wait: a mode or delay set while this request sleeps applies to
        // later requests only.
        Behaviour behaviour = BehaviourOf(service);
        // Recorded before the wait, so a test can see a request whose answer is still pending or
        // whose client has given up.
        Record(std::move(record));
        if (behaviour.delay.count() > 0) std::this_thread::sleep_for(behaviour.delay);
        switch (behaviour.mode) {
            case AnswerMode::Good:
                res.set_content(good, contentType);
                break;
            case AnswerMode::Malformed:
                // Goes out with status 200 and as plain text, whatever content type the good
                // answer has.
                res.set_content(malformed, "text/plain");
                break;
            case AnswerMode::ServerError:
                res.status = 500;
                res.set_content("server error", "text/plain");
                break;
        }
    }

    void Install() {
        server.Get("/res/version.php", [this](const httplib::Request& req, httplib::Response& res) {
            RecordedRequest record = Capture(Service::Version, req);
            // Looks names up in record.query, so it must not be used after the record is moved
            // into Answer.
            auto param = [&](const char* name) {
                auto found = record.query.find(name);
                return found == record.query.end() ? std::string() : found->second;
            };
            // The signature covers the time and random values exactly as received, after URL
            // decoding.
            record.signatureValid =
                !param("sign").empty() &&
                param("sign") == VersionSignature(config.key, param("time"), param("random"));
            // Copied out because the record is moved away in the same call that builds the answer
            // text.
            bool valid = record.signatureValid;
            // With manifest version "1" the good answer is "|1" and the malformed one is "1",
            // without the bar. A wrong signature still gets status 200, with "bad sign" as its
            // text.
            Answer(Service::Version, std::move(record), res,
                   valid ? "|" + config.manifestVersion : "bad sign", config.manifestVersion);
        });
        server.Post("/report", [this](const httplib::Request& req, httplib::Response& res) {
            RecordedRequest record = Capture(Service::Telemetry, req);
            // The form value is itself a JSON text. When it does not parse, or is not an object,
            // the record stays unsigned and the good mode answers ret 1.
            std::optional<tarvix::device::Json> document =
                tarvix::device::Json::Parse(FormField(record, "data"));
            if (document && document->IsObject()) {
                record.signatureValid = JsonString(*document, "sign") ==
                                        RecordSignature(JsonString(*document, "appid"),
                                                        JsonString(*document, "date"), config.key);
            }
            // Chosen before the record is moved into Answer. Both outcomes are status 200; only
            // the JSON tells them apart.
            std::string good =
                record.signatureValid ? R"({"ret":0,"msg":"ok"})" : R"({"ret":1,"msg":"bad sign"})";
            // The malformed text is an object that is never closed, so a JSON parser has to reject
            // it.
            Answer(Service::Telemetry, std::move(record), res, good, R"({"ret":"x")", "application/json");
        });
        server.Post("/api/bug_log.php", [this](const httplib::Request& req, httplib::Response& res) {
            // No signature is checked for this service, so its records keep signatureValid false.
            Answer(Service::ErrorReport, Capture(Service::ErrorReport, req), res, "ok", "<html>");
        });
        server.Get("/text", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(Service::Text, Capture(Service::Text, req), res, config.text, "");
        });
        server.Post("/text", [this](const httplib::Request& req, httplib::Response& res) {
            RecordedRequest record = Capture(Service::Text, req);
            // Built from the decoded fields and not encoded again: "a=x+y&b" comes back as "a=x
            // y&b=".
            std::string echo;
            for (const auto& [key, value] : record.form)
                echo += (echo.empty() ? "" : "&") + key + "=" + value;
            Answer(Service::Text, std::move(record), res, echo, "");
        });
        server.Get("/image", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(Service::Image, Capture(Service::Image, req), res, config.image, "not an image",
                   "image/png");
        });
        server.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            // Does not go through Answer, so the wait comes from the configuration and not from
            // SetDelay.
            Record(Capture(Service::Slow, req));
            std::this_thread::sleep_for(config.slowDelay);
            res.set_content("slow", "text/plain");
        });
    }

    ServerConfig config;
    httplib::Server server;
    mutable std::mutex mutex;                 // guards behaviours and requests
    std::map<Service, Behaviour> behaviours;  // how each service answers
    std::vector<RecordedRequest> requests;    // in the order received
};

// Routes and options are set up here, before Start can run the listener that uses them.
ReportServer::ReportServer(ServerConfig config) : m_impl(std::make_unique<Impl>(std::move(config))) {
    m_impl->Install();
    // Idle kept-alive connections hold a worker until this passes, also across Stop.
    m_impl->server.set_keep_alive_timeout(1);
    m_impl->server.set_tcp_nodelay(true);  // small answers go out at once
    // Kept-alive connections hold a worker each: enough workers for a client's whole pool.
    m_impl->server.new_task_queue = [] { return new httplib::ThreadPool(40); };
}

// The listening thread uses the server inside m_impl, so it has to be joined before the members
// are destroyed.
ReportServer::~ReportServer() { Stop(); }

// Calling it again while the thread exists changes nothing and returns true with the same port.
bool ReportServer::Start() {
    if (m_thread.joinable()) return true;
    // Binding is done on the caller's thread, so the port is known and a failure can be returned
    // before a thread exists.
    m_port = m_impl->server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) return false;
    // Shared with the thread, which sets it when listening ends: long after Start returned.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, ended] {
        m_impl->server.listen_after_bind();
        *ended = true;
    });
    // stop() only reaches a server that already listens: wait for it before handing out the port.
    while (!m_impl->server.is_running() && !*ended) std::this_thread::yield();
    if (*ended) {
        // Joining also makes the thread no longer joinable; otherwise the next Start would take
        // the server for a running one.
        m_thread.join();
        return false;
    }
    return true;
}

// Does nothing when the server was not started or is already stopped, which lets the destructor
// follow an explicit call.
void ReportServer::Stop() {
    if (!m_thread.joinable()) return;
    m_impl->server.stop();
    // Waits for the listener and its workers, so an answer still sleeping in its delay holds this
    // up.
    m_thread.join();
}

// Has no slash at the end, so callers append paths such as "/report". The port is 0 until Start
// has bound one.
std::string ReportServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void ReportServer::SetAnswer(Service service, AnswerMode mode) {
    std::lock_guard lock(m_impl->mutex);
    // Leaves the delay alone: after SetDelay with 200 ms, ServerError answers status 500 after 200
    // ms.
    m_impl->behaviours[service].mode = mode;
}

void ReportServer::SetDelay(Service service, std::chrono::milliseconds delay) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->behaviours[service].delay = delay;
}

// Returns a copy, so the caller can walk it while handlers go on recording.
std::vector<RecordedRequest> ReportServer::Requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

std::vector<RecordedRequest> ReportServer::Requests(Service service) const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_impl->requests) {
        if (request.service == service) found.push_back(request);
    }
    return found;
}

// Modes and delays stay in force; Reset clears those too.
void ReportServer::ClearRequests() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->requests.clear();
}

// A request that has already read its behaviour still answers by it, and may be recorded after
// this returns.
void ReportServer::Reset() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->requests.clear();
    m_impl->behaviours.clear();
}

// Returns 0 when a step fails. The port is not held after the return, so it should be used soon.
int ReportServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname then tells which.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // The address holds the port in network byte order.
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace report_server
