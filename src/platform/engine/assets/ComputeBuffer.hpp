// ComputeBuffer: a buffer of fixed-size entries that compute kernels read and write.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::engine {

// Headless: no kernel runs, so the buffer holds what SetData put there (zeros at first). Entries are
// read as 4-vectors of 16 bytes. Main thread only.
class ComputeBuffer final : public core::Object {
    TARVIX_OBJECT(ComputeBuffer)

public:
    // Fails with argument out of range unless count is 1 or more and stride 4 to 2048 bytes.
    ComputeBuffer(int32_t count, int32_t stride, std::string name = "");

    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t Stride() const { return m_stride; }
    const std::string& Name() const { return m_name; }
    const std::vector<core::Vector4>& GetData() const { return m_entries; }
    // Fails with an argument error unless there are Count() entries.
    void SetData(std::vector<core::Vector4> entries);
    // Frees the buffer; later reads give no entries.
    void Release() { m_entries.clear(); }
    bool IsValid() const { return !m_entries.empty(); }

private:
    std::vector<core::Vector4> m_entries;  // zero at first
    int32_t m_stride;                      // bytes an entry
    std::string m_name;                    // for the dispatch log
};

}  // namespace tarvix::engine
