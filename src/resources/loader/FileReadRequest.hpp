// FileReadRequest: a local file read on a worker thread, polled by the operation that waits for it.
#pragma once

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::resources {

class FileReadRequest final : public core::Object {
    TARVIX_OBJECT(FileReadRequest)

public:
    // Accepts a path or a "file://" URL.
    explicit FileReadRequest(std::string url);
    ~FileReadRequest() override;

    // Main thread: true once the read has ended (collects its result on the first true).
    bool IsDone();
    // 0 until done, then 1.
    float Progress() { return IsDone() ? 1.0f : 0.0f; }
    // Empty on success.
    const std::string& Error() const { return m_error; }
    std::vector<uint8_t>& Data() { return m_data; }

private:
    struct Outcome {
        std::vector<uint8_t> data;
        std::string error;
    };
    std::future<Outcome> m_work;  // the worker's read
    bool m_done = false;          // result collected
    std::vector<uint8_t> m_data;  // the file's bytes
    std::string m_error;          // why the read failed
};

// Strips a "file://" (or "file:///") prefix.
std::string PathOfUrl(const std::string& url);

}  // namespace tarvix::resources
