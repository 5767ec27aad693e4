// Fuzz target: any bytes inflated with a length taken from the first two bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Exception.hpp"
#include "script_api/globals/Compression.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t length = size_t{data[0]} << 8 | data[1];
    try {
        tarvix::script_api::Compression::inflate({reinterpret_cast<const char*>(data + 2), size - 2}, length);
    } catch (const tarvix::core::Exception&) {
    }
    return 0;
}
