// EngineThread: the members of the engine's classes run on the engine's main thread only. A script
// state may be owned by another thread for a while (the script load on a worker); an engine call
// made there fails as a script error instead of racing the main thread.
#pragma once

#include <string_view>

#include "platform/core/Type.hpp"

namespace tarvix::bridge::detail {

// Whether T's members are engine calls: set when T is registered under the "Engine." names (see
// ClassBinder), on the main thread, before any script runs elsewhere.
template <class T>
inline bool engineThreadOnly = false;

// Throws core::Exception naming `type` and `member` when the calling thread is not the engine's
// main thread.
void requireEngineThread(const core::Type& type, std::string_view member);

template <class T>
void checkEngineThread(std::string_view member) {
    if (engineThreadOnly<T>) requireEngineThread(core::TypeOf<T>(), member);
}

}  // namespace tarvix::bridge::detail
