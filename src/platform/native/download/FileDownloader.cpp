/*
 * Downloads one URL at a time over a reused curl handle into a temporary file, which replaces the
 * target only once the checks pass. While curl_easy_perform runs, its callbacks share one
 * Transfer: ReadHeader records the announced length, WriteBody writes, counts and checksums the
 * body, and CheckAbort polls the abort flag. Download then reads that state to choose the error
 * text, and removes the temporary file on failure.
 */
#include "platform/native/download/FileDownloader.hpp"

#include <curl/curl.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace tarvix::native {

namespace {

// Gives each download in the process its own temporary name, so two downloads to the same path do
// not write into one file.
std::atomic<uint64_t> g_nextTempId{0};
std::atomic<int> g_lowSpeedWindowSeconds{FileDownloader::kDefaultLowSpeedWindowSeconds};

void GlobalInit() {
    // curl_global_init must run before handles are made, and call_once keeps downloaders
    // constructed on several threads from running it twice.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one transfer, seen by the write callback.
struct Transfer {
    FILE* file = nullptr;
    uint64_t received = 0;
    uint64_t total = 0;  // from Content-Length, 0 when unknown
    uint64_t limit = 0;  // most bytes the body may have, 0 for no limit
    uLong crc = crc32(0L, Z_NULL, 0);
    const FileDownloader::Progress* progress = nullptr;
    const std::atomic<bool>* abort = nullptr;
    bool writeFailed = false;
    bool tooLong = false;  // the body grew past `limit`
};

// Returning anything other than `n` makes curl end the transfer; the flags in Transfer tell
// Download why.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    if (*t.abort) return 0;
    // Tested before writing, so the file never exceeds the limit: with a limit of 1000 and 900
    // received, a chunk of 100 passes and one of 200 is refused whole.
    if (t.limit != 0 && t.received + n > t.limit) {
        t.tooLong = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (std::fwrite(data, 1, n, t.file) != n) {
        t.writeFailed = true;
        return 0;
    }
    t.crc = crc32(t.crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
    t.received += n;
    if (*t.progress) (*t.progress)(t.received, t.total);
    return n;
}

int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // curl also calls this while no data arrives, so an abort takes effect on a stalled
    // connection, where WriteBody would not run.
    return *static_cast<Transfer*>(user)->abort ? 1 : 0;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    // curl's header data is not zero-terminated; the copy gives strtoull a proper end. Names are
    // compared in lower case since HTTP header names ignore case.
    std::string line(data, size * count);
    constexpr std::string_view kLength = "content-length:";
    if (line.size() > kLength.size()) {
        std::string key = line.substr(0, kLength.size());
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key == kLength) t.total = std::strtoull(line.c_str() + kLength.size(), nullptr, 10);
    }
    return size * count;
}

}  // namespace

void FileDownloader::SetLowSpeedWindow(int seconds) { g_lowSpeedWindowSeconds = seconds; }

FileDownloader::FileDownloader(int timeoutSeconds) : m_timeoutSeconds(timeoutSeconds) {
    GlobalInit();
    m_curl = curl_easy_init();
}

FileDownloader::~FileDownloader() { curl_easy_cleanup(static_cast<CURL*>(m_curl)); }

std::string FileDownloader::Download(const std::string& url, const std::string& savePath,
                                     uint64_t expectedSize, uint32_t expectedCrc, uint64_t unsizedLimit,
                                     const Progress& progress) {
    if (!m_curl) return "no transfer handle";
    if (m_abort) return "aborted";
    std::string temp = savePath + ".part" + std::to_string(g_nextTempId++);
    Transfer t;
    t.progress = &progress;
    t.abort = &m_abort;
    t.limit = expectedSize != 0 ? expectedSize : unsizedLimit;
    t.file = std::fopen(temp.c_str(), "wb");
    if (!t.file) return "cannot create " + temp;

    CURL* curl = static_cast<CURL*>(m_curl);
    // Clears the options of the previous download, including its pointers to a Transfer that is
    // gone, but keeps open connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Limits connecting only. A slow body is ended by the low-speed pair below, so a large file
    // may take as long as it needs while it keeps moving.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(g_lowSpeedWindowSeconds.load()));
    char errorDetail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorDetail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    // curl calls the transfer-info function only when progress is switched on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Closing flushes the last buffered bytes, so it must come before the rename and its failure
    // counts as a write error.
    bool closed = std::fclose(t.file) == 0;

    std::string error;
    bool isFile = url.rfind("file:", 0) == 0;
    // Order matters: an abort, an overlong body and a failed write also make curl return an error
    // code, so they are tested first to give the real reason.
    if (m_abort) {
        error = "aborted";
    } else if (t.tooLong) {
        error = "body longer than " + std::to_string(t.limit) + " bytes";
    } else if (t.writeFailed || !closed) {
        error = "cannot write " + temp;
    } else if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
        if (errorDetail[0] != '\0') error += std::string(": ") + errorDetail;
    } else if (!isFile && status != 200) {
        // file: URLs carry no HTTP status, hence the exemption through `isFile`.
        error = "HTTP status " + std::to_string(status);
    } else if (t.total != 0 && t.received != t.total) {
        error = "body of " + std::to_string(t.received) + " bytes, announced " + std::to_string(t.total);
    } else if (expectedSize != 0 && t.received != expectedSize) {
        error = "size " + std::to_string(t.received) + ", expected " + std::to_string(expectedSize);
    } else if (expectedCrc != 0 && static_cast<uint32_t>(t.crc) != expectedCrc) {
        error = "CRC-32 does not match";
    }
    std::error_code ec;
    if (error.empty()) {
        std::filesystem::rename(temp, savePath, ec);
        if (ec) error = "cannot rename " + temp + ": " + ec.message();
    }
    // Also reached when the rename failed, so a failed download tries to leave no temporary file
    // behind.
    if (!error.empty()) std::filesystem::remove(temp, ec);
    return error;
}

}  // namespace tarvix::native
