// SocketCommands: bodies read and handed to the script, the codec or the raw dispatcher.
#include "net/dispatch/SocketCommands.hpp"

#include "net/dispatch/MessageDispatcher.hpp"
#include "net/rpc/LuaRpc.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "resources/buffer/ByteBuffer.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::net {
namespace {

// The payload of a byte-array body, or false for another body.
bool payloadOf(const shell::IMessage& message, resources::ByteBuffer& buffer) {
    // A message without a body gives a null pointer here, which the cast passes on as null, so an
    // absent body and a body of another type both end in false.
    auto* bytes = dynamic_cast<resources::ByteArrayData*>(message.Body().AsObject());
    if (bytes == nullptr) return false;
    buffer.Monopolize(resources::ByteArrayRef(bytes), bytes->Length());
    return true;
}

}  // namespace

TARVIX_DEFINE_TYPE(SocketCommand, "SocketCommand", shell::ControllerCommand)
TARVIX_DEFINE_TYPE(SocketLuaCommand, "SocketLuaCommand", shell::ControllerCommand)
TARVIX_DEFINE_TYPE(SocketRawCommand, "SocketRawCommand", shell::ControllerCommand)

void SocketCommand::Execute(shell::IMessage& message) {
    // The pair must hold at least two elements. A shorter array or another body is dropped without
    // a call, and elements past the second are ignored.
    auto* pair = dynamic_cast<core::ArrayBase*>(message.Body().AsObject());
    if (pair == nullptr || pair->Length() < 2) return;
    const core::Var args[] = {pair->GetValue(0), pair->GetValue(1)};
    shell::Util::CallMethod("Network", "OnSocket", args);
}

// The body is tested before the codec is looked up, because CltLogicLuaRpc logs an assertion when
// no codec is set.
void SocketLuaCommand::Execute(shell::IMessage& message) {
    resources::ByteBuffer buffer;
    if (!payloadOf(message, buffer)) return;
    LuaRpc* rpc = LuaRpc::CltLogicLuaRpc();
    if (rpc == nullptr) return;
    try {
        // The 0 is a placeholder: UnPackProtocol ignores it and gives the script the connection's
        // current number. Arguments that do not decode throw, and the catch below turns that into
        // a log entry.
        rpc->UnPackProtocol(0, buffer);
    } catch (const core::Exception& e) {
        engine::EngineLog::LogError(e.Message());
    }
}

void SocketRawCommand::Execute(shell::IMessage& message) {
    resources::ByteBuffer buffer;
    if (payloadOf(message, buffer)) MessageDispatcher::CltLogicDispatcher().Dispatch(buffer);
}

}  // namespace tarvix::net
