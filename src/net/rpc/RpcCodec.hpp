// RpcCodec: packing script values into a payload and unpacking them, driven by a compiled signature.
//
// Works on the script stack directly; once the buffer has grown nothing is allocated per message
// (strings pushed by the decoder are the VM's own).
#pragma once

#include <lua.hpp>

#include "net/rpc/RpcFormat.hpp"
#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net::rpc {

// Writes the values from stack index `firstArg` on, one per signature field. False on a value that
// does not fit its character; `position` then holds the signature position reached. The stack is
// left as it was.
bool serializeArguments(lua_State* L, int firstArg, const RpcFormat& format, resources::ByteBuffer& out,
                        int& position);

// Pushes one value per signature field. False when bytes are missing, a group is invalid or the
// stack has no room; `position` then holds the signature position reached and the pushed values
// stay (the caller restores the stack).
bool deserializeArguments(lua_State* L, const RpcFormat& format, resources::ByteBuffer& in, int& position);

}  // namespace tarvix::net::rpc
