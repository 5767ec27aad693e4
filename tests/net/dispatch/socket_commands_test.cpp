// The socket commands: a byte-array body decoded as a script packet or passed to the raw
// dispatcher, and bodies of another kind ignored.
#include <gtest/gtest.h>

#include "net/dispatch/MessageDispatcher.hpp"
#include "net/dispatch/SocketCommands.hpp"
#include "net/rpc/rpc_fixture.hpp"
#include "shell/facade/Message.hpp"

namespace tarvix::net::testing {
namespace {

core::Ref<resources::ByteArrayData> bytes(const Bytes& data) {
    auto array = core::MakeRef<resources::ByteArrayData>(static_cast<int32_t>(data.size()));
    std::copy(data.begin(), data.end(), array->begin());
    return array;
}

class SocketCommands : public RpcFixture {};

TEST_F(SocketCommands, ALuaMessageCallsItsReceiver) {
    rpc->UnPackTableName("In");
    rpc->AddUnPackProtocol(0, "Hello", "s");
    ASSERT_EQ(run("function In.Hello(conn, s) got = s end"), "");
    // After the two leading bytes comes the "s" argument: a length byte of 2, then the two
    // characters.
    shell::Message message("DispatchLuaMessage", core::Var(bytes({1, 0, 2, 'h', 'i'})));
    SocketLuaCommand().Execute(message);
    EXPECT_EQ(global("got"), "hi");
    // The length byte promises 9 characters and none follow, so decoding fails and got keeps the
    // value from the first message.
    shell::Message shortOne("DispatchLuaMessage", core::Var(bytes({1, 0, 9})));
    SocketLuaCommand().Execute(shortOne);  // undecodable: logged, nothing called
    EXPECT_EQ(global("got"), "hi");
    // An empty body, a string and a number each go through all three commands, and none may throw
    // or call a receiver.
    for (core::Var body : {core::Var(), core::Var("text"), core::Var(5)}) {
        shell::Message other("DispatchLuaMessage", body);
        SocketLuaCommand().Execute(other);
        SocketRawCommand().Execute(other);
        SocketCommand().Execute(other);
    }
    // Neither the decoded, the failed nor the ignored messages may leave values on the Lua stack.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(SocketCommands, ARawMessageGoesToTheDispatcher) {
    // Static because the handler outlives the test in the process-wide dispatcher; registering it
    // through a static initialiser keeps a repeated run from adding it twice.
    static int last = -1;
    static const bool added = [] {
        MessageDispatcher::CltLogicDispatcher().AddHandler(
            77, [](resources::ByteBuffer& b) { last = b.ReadByte(); });
        return true;
    }();
    (void)added;
    // 77 selects the handler, which then reads 42.
    shell::Message message("DispatchRawMessage", core::Var(bytes({77, 42})));
    SocketRawCommand().Execute(message);
    EXPECT_EQ(last, 42);
}

}  // namespace
}  // namespace tarvix::net::testing
