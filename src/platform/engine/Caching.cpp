#include "platform/engine/Caching.hpp"

namespace tarvix::engine {
namespace {
bool g_compressionEnabled = true;  // main thread only
}  // namespace

bool Caching::CompressionEnabled() { return g_compressionEnabled; }
void Caching::SetCompressionEnabled(bool enabled) { g_compressionEnabled = enabled; }

}  // namespace tarvix::engine
