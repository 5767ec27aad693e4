// ReportServer: a loopback HTTP server playing the version, telemetry and error-report services.
//
//   GET  /res/version.php   version query; checks "sign" against the key; answers "|" + manifest
//   POST /report            telemetry; form field "data" holds a JSON record whose "sign" is checked
//   POST /api/bug_log.php   error reports; form fields projectId, profileName, version, bugDesc, role
//   GET  /text              answers the configured text; POST /text answers the form as "k=v&k=v"
//   GET  /image             answers the configured image bytes
//   GET  /slow              answers "slow" after the configured delay
// Any other path answers 404. Each service answers as told (good, malformed, status 500, or good
// after a delay) and every request is recorded before it is answered. Binds 127.0.0.1 only.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace report_server {

enum class Service { Version, Telemetry, ErrorReport, Text, Image, Slow, Unknown };

enum class AnswerMode { Good, Malformed, ServerError };

struct RecordedRequest {
    Service service = Service::Unknown;
    std::string method;                                     // "GET" or "POST"
    std::string path;                                       // without the query
    std::map<std::string, std::string> query;               // query parameters
    std::vector<std::pair<std::string, std::string>> form;  // form fields in the order sent
    std::string body;                                       // the raw body
    bool signatureValid = false;                            // version and telemetry services only
};

struct ServerConfig {
    std::string key;                           // the signing key the services check against
    std::string manifestVersion = "1";         // the version service's good answer is "|" + this
    std::string text = "hello";                // answer of GET /text
    std::string image;                         // answer of GET /image
    std::chrono::milliseconds slowDelay{500};  // how long /slow waits
};

class ReportServer {
public:
    explicit ReportServer(ServerConfig config);
    ~ReportServer();
    ReportServer(const ReportServer&) = delete;
    ReportServer& operator=(const ReportServer&) = delete;

    // Binds an ephemeral port on 127.0.0.1 and serves on a thread of its own; false when it cannot bind.
    bool Start();
    // Stops serving and joins the thread; called by the destructor too.
    void Stop();
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    void SetAnswer(Service service, AnswerMode mode);
    // Every later answer of the service waits this long first.
    void SetDelay(Service service, std::chrono::milliseconds delay);

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> Requests(Service service) const;
    void ClearRequests();
    // Good answers without delay for every service, and no recorded requests (between tests).
    void Reset();

    // A port on 127.0.0.1 that nothing listens on (bound, then released), for refused connections.
    static int UnusedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace report_server
