// SegmentTask: one encode or decode handed to the recorder's worker thread and back.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::voice {

class Speecher;

// Encode: samples in, amr out. Decode: amr in, samples out, `ident` handed back with the clip. The
// worker touches only the buffers, the counts and `exception`.
struct SegmentTask {
    using Step = void (Speecher::*)(SegmentTask&);

    std::vector<float> samples;     // pooled; may be longer than sampleCount
    int32_t sampleCount = 0;        // samples that count
    std::vector<uint8_t> amr;       // pooled; may be longer than amrCount
    int32_t amrCount = 0;           // AMR bytes that count
    core::Ref<core::Object> ident;  // the decode's requester (main thread only)
    std::exception_ptr exception;   // the first failure of either step
    Step threadProc = nullptr;      // run on the worker thread
    Step completeProc = nullptr;    // run on the main thread afterwards
};

}  // namespace tarvix::voice
