// Fuzz target: any bytes as a PNG or JPEG image. A decoded image holds exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/detail/ImageDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = tarvix::engine::detail::DecodeImage({data, size});
    if (image &&
        image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height))
        std::abort();
    return 0;
}
