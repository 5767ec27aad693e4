// Inputs longer than zlib's and the cipher library's 32-bit lengths are refused before a byte is read.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <climits>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Exception.hpp"
#include "script_api/facade/AesText.hpp"
#include "script_api/globals/Compression.hpp"

namespace tarvix::script_api {
namespace {

// `size` bytes of address space that must never be read: any access faults.
class UntouchableBytes {
public:
    explicit UntouchableBytes(size_t size)
        : m_size(size),
          m_data(mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
    ~UntouchableBytes() {
        if (m_data != MAP_FAILED) munmap(m_data, m_size);
    }
    bool mapped() const { return m_data != MAP_FAILED; }
    std::string_view view() const { return {static_cast<const char*>(m_data), m_size}; }

private:
    size_t m_size;  // bytes mapped
    void* m_data;   // start of the mapping, or MAP_FAILED
};

TEST(LibraryLengths, LongerInputIsRefusedUnread) {
    const std::vector<uint8_t> key(32, 'k');
    struct Case {
        const char* what;
        size_t size;
        std::function<void(std::string_view)> call;
    };
    const Case cases[] = {
        {"deflate beyond 4 GiB", size_t{1} << 32, [](std::string_view in) { Compression::deflate(in); }},
        {"deflate whose bound passes 4 GiB", UINT_MAX, [](std::string_view in) { Compression::deflate(in); }},
        {"inflate beyond 4 GiB", (size_t{1} << 32) + 1,
         [](std::string_view in) { Compression::inflate(in, 4); }},
        {"encrypt beyond 2 GiB", size_t{1} << 31,
         [&](std::string_view in) { AesText::cipher(key, in, true); }},
        {"decrypt at 2 GiB", INT_MAX, [&](std::string_view in) { AesText::cipher(key, in, false); }},
    };
    for (const Case& c : cases) {
        const UntouchableBytes input(c.size);
        ASSERT_TRUE(input.mapped()) << c.what;
        try {
            c.call(input.view());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.Kind(), core::ExceptionKind::ArgumentOutOfRange) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace tarvix::script_api
