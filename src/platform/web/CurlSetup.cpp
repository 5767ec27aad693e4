// CurlSetup: libcurl initialisation, the shared connection cache and the common handle options.

#include "platform/web/CurlSetup.hpp"

#include <array>
#include <mutex>

namespace tarvix::web {
namespace {

// The share handle that holds the connection cache, DNS cache and TLS sessions of every handle.
class SharedConnections {
public:
    SharedConnections() {
        EnsureCurlGlobal();
        m_share = curl_share_init();
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &SharedConnections::Lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &SharedConnections::Unlock);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    SharedConnections(const SharedConnections&) = delete;
    SharedConnections& operator=(const SharedConnections&) = delete;
    // Kept for the life of the process: handles of other statics may still refer to it at exit.

    CURLSH* Handle() const { return m_share; }

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<SharedConnections*>(self)->MutexFor(data).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<SharedConnections*>(self)->MutexFor(data).unlock();
    }
    std::mutex& MutexFor(curl_lock_data data) {
        auto index = static_cast<size_t>(data);
        return m_locks[index < m_locks.size() ? index : 0];
    }

    CURLSH* m_share = nullptr;                            // the shared caches
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;  // one lock per kind of shared data
};

CURLSH* SharedHandle() {
    static SharedConnections* shared = new SharedConnections();
    return shared->Handle();
}

}  // namespace

void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ConfigureEasyHandle(CURL* handle, const CurlOptions& options) {
    curl_easy_setopt(handle, CURLOPT_SHARE, SharedHandle());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, options.allowFile ? "http,https,file" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tarvix");
}

std::string DescribeCurlError(CURLcode code, const char* errorBuffer) {
    std::string text = curl_easy_strerror(code);
    if (errorBuffer != nullptr && errorBuffer[0] != '\0') {
        text += ": ";
        text += errorBuffer;
    }
    return text;
}

}  // namespace tarvix::web
