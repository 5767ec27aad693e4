// Fuzzes the remote-call decoder: any payload against protocols of every signature kind, in a real
// script state; the receiving functions check the stack they are given.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "bridge/state/TarvixState.hpp"
#include "net/rpc/LuaRpc.hpp"

namespace {

struct Decoder {
    Decoder() : state(tarvix::core::MakeRef<tarvix::bridge::TarvixState>()), rpc(state->L()) {
        rpc.UnPackTableName("In");
        const char* signatures[] = {"CcHhIid",   "bsS",    "t{Ib}", "T{H}", "t{It{C}}",
                                    "T{sT{h}}P", "t{C}}p", "t{}",   "x"};
        for (const char* signature : signatures) rpc.AddUnPackProtocol(0, signature, signature);
        luaL_dostring(state->L(),
                      "for _, s in ipairs({'CcHhIid', 'bsS', 't{Ib}', 'T{H}', 't{It{C}}', 'T{sT{h}}P', "
                      "'t{C}}p', 't{}', 'x'}) "
                      "do rawset(In, s, function(...) return select('#', ...) end) end");
    }
    tarvix::core::Ref<tarvix::bridge::TarvixState> state;
    tarvix::net::LuaRpc rpc;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Decoder decoder;
    lua_State* L = decoder.state->L();
    const int top = lua_gettop(L);
    tarvix::resources::ByteBuffer buffer;
    buffer.WriteBytes({data, size});
    try {
        decoder.rpc.UnPackProtocol(0, buffer);
    } catch (const std::exception&) {
        // An undecodable payload: reported by the dispatch.
    }
    if (lua_gettop(L) != top) __builtin_trap();
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
