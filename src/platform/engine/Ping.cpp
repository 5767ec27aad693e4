/*
 * Settles at construction, by comparing text alone, whether an address counts as answered.
 */
#include "platform/engine/Ping.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Ping, "Engine.Ping", core::Object)

namespace {
bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.starts_with("127.");
}
}  // namespace

// m_address must stay declared before m_done, whose initialiser reads it after the move.
Ping::Ping(std::string address) : m_address(std::move(address)), m_done(IsLoopback(m_address)) {}

}  // namespace tarvix::engine
