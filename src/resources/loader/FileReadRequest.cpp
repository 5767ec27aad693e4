/*
 * Reads a whole file on a worker thread and hands the bytes over when the owner polls IsDone. The
 * worker fills only its own Outcome, so m_data and m_error need no lock.
 */
#include "resources/loader/FileReadRequest.hpp"

#include <fstream>

#include "platform/core/Type.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(FileReadRequest, "Tarvix.FileReadRequest", core::Object)

std::string PathOfUrl(const std::string& url) {
    constexpr std::string_view kFile = "file://";
    if (url.rfind(kFile, 0) != 0) return url;
    return url.substr(kFile.size());
}

FileReadRequest::FileReadRequest(std::string url) {
    m_work = std::async(std::launch::async, [path = PathOfUrl(url)] {
        Outcome outcome;
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            outcome.error = "Cannot open " + path;
            return outcome;
        }
        outcome.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) outcome.error = "Cannot read " + path;
        return outcome;
    });
}

FileReadRequest::~FileReadRequest() {
    if (m_work.valid()) m_work.wait();
}

bool FileReadRequest::IsDone() {
    if (m_done) return true;
    if (m_work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // A future's get() works only once, so m_done answers later calls.
    Outcome outcome = m_work.get();
    m_data = std::move(outcome.data);
    m_error = std::move(outcome.error);
    m_done = true;
    return true;
}

}  // namespace tarvix::resources
