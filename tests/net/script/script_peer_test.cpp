// Scripts against the game peer through the bound API: protocols registered from Export2Lua, calls
// each way with every signature letter and nested groups, matching fingerprints (a name beyond
// ASCII included), dispatch paused from OnSocket, peer faults with one Disconnect each and a
// reconnect, stale records and empty packets, a send nested in protobuf.encode, the ping value.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GamePeer.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "net/dispatch/NetworkManager.hpp"
#include "net/script/NetScript.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/device/PhoneState.hpp"

namespace tarvix::net {
namespace {

// Each test connects a Lua script to a peer living in the same process and compares what both ends
// saw. SetUp builds the Lua state, adds a NetworkManager to a game object and registers one
// protocol table with the script and the peer. The network thread queues records; stepping the
// frame loop passes them to Network.OnSocket or the In functions, which append to the Lua tables
// events and received. Tests therefore step frames through until() for script results, and watch
// the queue with peer.WaitFor while dispatch is stopped. The manager's connection and hooks are
// static, so TearDown must give them back.
const char* const kProtocols = R"(
local E = Export2Lua
E.SetPackName("Out")
E.SetUnPackName("In")
E.AddPackProtocol(11, "Numbers", "CcHhIid")
E.AddPackProtocol(12, "Texts", "bbsS")
E.AddPackProtocol(13, "Groups", "t{Ib}T{H}t{It{C}}T{sT{h}}t{C}")
E.AddPackProtocol(14, "Message", "P")
-- A name beyond ASCII: the fingerprints take the low byte of each of its UTF-16 units.
E.AddPackProtocol(15, "H\195\169ros\228\184\173\240\159\152\128", "C")
E.AddUnPackProtocol(0, "Numbers", "CcHhIid")
E.AddUnPackProtocol(0, "Texts", "bbsS")
E.AddUnPackProtocol(0, "Groups", "t{Ib}T{H}t{It{C}}T{sT{h}}t{C}")
E.AddUnPackProtocol(0, "Message", "P")
E.AddUnPackProtocol(0, "H\195\169ros\228\184\173\240\159\152\128", "C")

-- A value as text, tables in order, for comparing what came back.
function show(v)
  if type(v) ~= "table" then return tostring(v) end
  local parts = {}
  for i = 1, #v do parts[i] = show(v[i]) end
  for k, x in pairs(v) do if type(k) ~= "number" then parts[#parts + 1] = k .. "=" .. show(x) end end
  return "{" .. table.concat(parts, " ") .. "}"
end
received = {}
local function keep(name) return function(conn, ...) received[#received + 1] = name .. show({...}) end end
for _, name in ipairs({"Numbers", "Texts", "Groups", "Message"}) do In[name] = keep(name) end
protobuf = {encode = function(name, t) return name .. "#" .. t.hp end}

events = {}
Network = {}
function Network.OnSocket(ev, conn)
  events[#events + 1] = ev .. "@" .. conn
  if onEvent then onEvent(ev, conn) end
end
function sendAll()
  local c = net:GetConnId()
  Out.Numbers(c, 255, -128, 65535, -32768, 4294967295, -2147483648, 0.1)
  Out.Texts(c, true, false, "short", string.rep("L", 300))
  Out.Groups(c, {{7, true}, {8, false}}, {5, 6}, {{1, {2, 3}}, {4, {}}}, {{"a", {-1, 2}}}, {})
  Out.Message(c, {Hero = {hp = 40}})
end
)";

// Tests read results from the Lua globals events and received, so a new check is usually a run()
// to act, an until() to wait and an eval() to compare.
class ScriptPeer : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset(std::make_shared<engine::SteadyClock>());
        NetworkManager::UseConnection(&connection);
        // These flags are static and outlive a test; without the reset, a test that leaves
        // dispatch paused would stall the next one.
        NetworkManager::init = false;
        NetworkManager::netDispatch = true;
        script_api::RegisterScriptApi();
        RegisterNet();
        server = std::make_unique<bridge::TarvixSvr>();
        ASSERT_TRUE(server->init(nullptr, nullptr, bridge::LSF_EXTLIB));
        state = bridge::TarvixSvr::luaState();
        L = state->L();
        codec = MakeClientCodec(L);
        // The saved copy must be taken before the two assignments below, or TearDown would restore
        // lambdas that point at a dead fixture.
        savedHooks = NetworkManager::hooks();
        NetworkManager::hooks().sendCommand = [this](std::string_view command) {
            commands.emplace_back(command);
        };
        NetworkManager::hooks().onSocket = [this](int32_t ev, uint32_t connId) {
            // Network.OnSocket in the main state, as Util.CallMethod calls it once the host runs.
            lua_getglobal(L, "Network");
            lua_getfield(L, -1, "OnSocket");
            lua_pushinteger(L, ev);
            // The number is pushed as a double, which holds every uint32_t exactly.
            lua_pushnumber(L, connId);
            if (lua_pcall(L, 2, 0, 0) != 0) ADD_FAILURE() << lua_tostring(L, -1);
            // After the call the stack still holds the Network table, plus the error text if the
            // call failed; clearing it keeps repeated events from growing the stack.
            lua_settop(L, 0);
        };
        owner = core::MakeRef<engine::GameObject>("GameManager");
        manager = owner->AddComponent<NetworkManager>();
        bridge::TarvixObject::pushObject(L, manager.get());
        lua_setglobal(L, "net");
        // The peer's port is known at run time, so scripts read it from a global instead of having
        // it pasted into each chunk.
        lua_pushinteger(L, peer.port());
        lua_setglobal(L, "port");
        // The first row spells out std::tuple and so fixes the element type; the other rows can
        // then be plain braces. The rows must match kProtocols in name and signature. The last
        // name is the same bytes in two notations: Lua's decimal 195 and 169 are C3 and A9 here.
        for (auto [id, name, signature] : {std::tuple{11, "Numbers", "CcHhIid"},
                                           {12, "Texts", "bbsS"},
                                           {13, "Groups", "t{Ib}T{H}t{It{C}}T{sT{h}}t{C}"},
                                           {14, "Message", "P"},
                                           {15, "H\xC3\xA9ros\xE4\xB8\xAD\xF0\x9F\x98\x80", "C"}}) {
            peer.AddClientProtocol(static_cast<uint16_t>(id), name, signature);
            peer.AddServerProtocol(name, signature);
        }
        ASSERT_EQ(run(kProtocols), "");
    }
    void TearDown() override {
        manager->Disconnect();
        // The thread has to end before the second Disconnect, since until then it could still post
        // another event.
        engine::EngineObject::DestroyImmediate(owner.get());  // stops and joins the network thread
        manager->Disconnect();  // drops the Disconnect event the thread posted on its way out
        manager = nullptr;
        owner = nullptr;
        // The codec was made for L, so it is released while the Lua state still exists.
        codec = nullptr;
        // The installed lambdas capture this fixture, so they must not stay in the static hooks
        // after it is destroyed.
        NetworkManager::hooks() = savedHooks;
        server.reset();
        // The manager was given the address of a fixture member, which dies right after TearDown.
        NetworkManager::UseConnection(nullptr);
        engine::FrameLoop::Reset();
    }

    // Runs a chunk and returns the error text, or an empty string on success, which is why callers
    // compare the result with "".
    std::string run(const std::string& chunk) {
        if (luaL_dostring(L, chunk.c_str()) == 0) return {};
        // The text is copied before the pop, because Lua may collect the string once it is off the
        // stack.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }
    // Wraps the expression in tostring, so every comparison is made on text: a count of 2 comes
    // back as "2". A failing expression gives "error: " and the message instead of stopping the
    // test.
    std::string eval(const std::string& expression) {
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + error;
        }
        std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return value;
    }
    // Steps frames until the script expression is true (a failure bound, not a timing).
    bool until(const std::string& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before any frame is stepped, so one that already holds costs no
        // frame. An expression that raises an error never equals "true" and ends in the time
        // limit.
        while (eval(condition) != "true") {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine::FrameLoop::Step();
            // The pause gives the network and peer threads time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    game_peer::GamePeer peer;
    GameConnection connection;
    std::unique_ptr<bridge::TarvixSvr> server;
    // Both pointers are taken from the server after init and own nothing; they must not be used
    // once TearDown resets the server.
    bridge::MainState* state = nullptr;
    lua_State* L = nullptr;
    core::Ref<engine::GameObject> owner;
    core::Ref<NetworkManager> manager;
    std::shared_ptr<LuaRpc> codec;
    NetworkManager::Hooks savedHooks;
    std::vector<std::string> commands;
};

TEST_F(ScriptPeer, CallsGoBothWaysWithMatchingFingerprints) {
    // The keys are compared before any connection exists, so they depend on the registered
    // protocols alone.
    EXPECT_EQ(eval("Export2Lua.GetPackKey()"), std::to_string(peer.ClientKey()));
    EXPECT_EQ(eval("Export2Lua.GetUnpackKey()"), std::to_string(peer.ServerKey()));
    // The script sends from its handler for 104, the second event of a connection, not straight
    // after Connect. The peer returns each call under the same name, so four sends end as four
    // entries in received.
    ASSERT_EQ(
        run("onEvent = function(ev) if ev == 104 then sendAll() end end net:Connect('127.0.0.1', port)"), "");
    ASSERT_TRUE(until("#received == 4"));
    EXPECT_EQ(peer.Errors(), std::vector<std::string>{});
    EXPECT_EQ(eval("received[1]"), "Numbers{255 -128 65535 -32768 4294967295 -2147483648 0.1}");
    EXPECT_EQ(eval("received[2]"), "Texts{true false short " + std::string(300, 'L') + "}");
    // A group with one letter travels as a flat list, so T{H} gives {5 6}; a group with several
    // gives one inner list per entry, so t{Ib} gives {{7 true} {8 false}}. Empty groups come back
    // as empty tables, both nested and at the top.
    EXPECT_EQ(eval("received[3]"), "Groups{{{7 true} {8 false}} {5 6} {{1 {2 3}} {4 {}}} {{a {-1 2}}} {}}");
    // The codec passes the Hero table through protobuf.encode, so the fake encoder's text Hero#40
    // comes back instead of a table with hp.
    EXPECT_EQ(eval("received[4]"), "Message{{Hero=Hero#40}}");
    EXPECT_EQ(eval("table.concat(events, ' ')"), "101@1 104@1");
    const auto calls = peer.Calls();
    ASSERT_EQ(calls.size(), 4u);
    // This reads what the peer itself decoded, so an error that packing and unpacking both make on
    // the script side cannot cancel itself out.
    EXPECT_EQ(game_peer::ToText(calls[2].values),
              "[[7,true],[8,false]],[5,6],[[1,[2,3]],[4,[]]],[[\"a\",[-1,2]]],[]");
}

TEST_F(ScriptPeer, AStaleConnectionNumberOrAnUnfitValueSendsNothing) {
    ASSERT_EQ(run("net:Connect('127.0.0.1', port)"), "");
    ASSERT_TRUE(until("#events == 2"));
    // A wrong connection number is ignored without an error, whereas the wrong value type below
    // raises one.
    EXPECT_EQ(run("Out.Numbers(net:GetConnId() + 1, 1, 2, 3, 4, 5, 6, 7)"), "");
    // The number 1 is not accepted for a boolean. The index in the message counts from 0 and
    // leaves out the connection number, so the first b is index 0.
    EXPECT_NE(
        run("Out.Texts(net:GetConnId(), 1, false, 's', 'S')").find("Rpc serialize error, param index: 0"),
        std::string::npos);
    // This valid call is a marker: calls arrive in order, so had either earlier one been sent, the
    // peer would have counted more than one by now.
    ASSERT_EQ(run("Out.Texts(net:GetConnId(), true, false, 'only', 'this')"), "");
    ASSERT_TRUE(until("#received == 1"));
    EXPECT_EQ(peer.Calls().size(), 1u);
    EXPECT_EQ(eval("received[1]"), "Texts{true false only this}");
}

TEST_F(ScriptPeer, DispatchPausedFromOnSocketKeepsTheRestQueued) {
    // The pause happens inside the handler for 101, so 104 has to stay queued even if it is
    // already waiting when the handler returns.
    ASSERT_EQ(run("onEvent = function(ev) if ev == 101 then NetworkManager.Dispatch(false) end end "
                  "net:Connect('127.0.0.1', port)"),
              "");
    ASSERT_TRUE(until("#events == 1"));
    // The client can see its connection before the peer has taken it; frames sent before then go
    // nowhere.
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Connections() >= 1; }));
    peer.SendServerStatus();
    peer.SendServerStatus();  // a lone status byte waits for one more byte
    // The two records are the held-back 104 and the 105 from the first status; the second status
    // is still waiting for its next byte.
    ASSERT_TRUE(peer.WaitFor([] { return NetworkManager::queuedCount() >= 2; }));
    for (int i = 0; i < 5; ++i) engine::FrameLoop::Step();
    EXPECT_EQ(eval("#events"), "1");
    // Dispatch is already paused when StopDispatch runs, yet one StartDispatch resumes it: pauses
    // do not add up.
    ASSERT_EQ(run("onEvent = nil Export2Lua.StopDispatch() Export2Lua.StartDispatch()"), "");
    ASSERT_TRUE(until("#events == 3"));
    EXPECT_EQ(eval("table.concat(events, ' ')"), "101@1 104@1 105@1");
}

TEST_F(ScriptPeer, RecordsQueuedFromAScriptAreDispatchedLikeTheThreadsOwn) {
    EXPECT_EQ(eval("NetworkManager.AddNetEvent(nil)"), "false");
    // No connection is made in this test, so the current number is 0 and the stale record carries
    // 1. AddNetEvent accepts the stale record all the same; it is dropped at dispatch.
    ASSERT_EQ(run("local event = NetPacket() event.connId = net:GetConnId() event.ev = 105 "
                  "assert(NetworkManager.AddNetEvent(event)) "
                  "local stale = NetPacket() stale.connId = net:GetConnId() + 1 stale.ev = 103 "
                  "assert(NetworkManager.AddNetEvent(stale)) "
                  // A length beyond the body takes the body only; the script keeps its array.
                  "body = Tarvix.MakeArray('System.Byte', {1, 2, 3}) "
                  "local raw = NetPacket() raw.connId = net:GetConnId() raw.buffer = body raw.len = 100 "
                  "assert(NetworkManager.AddRawNetPacket(raw)) "
                  "local last = NetPacket() last.connId = net:GetConnId() last.ev = 104 "
                  "assert(NetworkManager.AddNetEvent(last))"),
              "");
    // The 104 was queued last, so its arrival shows that the stale event and the raw packet before
    // it have been dealt with.
    ASSERT_TRUE(until("#events == 2"));
    EXPECT_EQ(eval("table.concat(events, ' ')"), "105@0 104@0");
    // Script indexes start at 1, so body[3] is the last of the three bytes.
    EXPECT_EQ(eval("body.Length .. ' ' .. body[3]"), "3 3");
}

TEST_F(ScriptPeer, EachPeerFaultGivesOneDisconnectAndTheScriptReconnects) {
    ASSERT_EQ(run("onEvent = function(ev) if ev == 103 then reconnect = true end end"), "");
    // Each entry breaks a live connection in its own way and must lead to the same three events.
    const std::function<void()> faults[] = {
        [&] {
            peer.SendBytes({9, 9});
        },                                  // a handler byte of 5 or more
        [&] { peer.SendInitKey(200, 0); },  // a key position outside the block
        [&] { peer.CloseAbruptly(); },
        [&] {
            // The close comes right behind a burst, so it can meet data that has not been handled
            // yet.
            peer.Flood(2000, 100);
            peer.CloseAbruptly();
        },
    };
    int connections = 0;
    for (const auto& fault : faults) {
        ++connections;
        // From the second round on, this connects again after a 103 with no Disconnect call in
        // between. Clearing events lets every round expect the same short list.
        ASSERT_EQ(run("reconnect = false events = {} net:Connect('127.0.0.1', port)"), "");
        ASSERT_TRUE(until("#events == 2")) << connections;
        fault();
        ASSERT_TRUE(until("reconnect")) << connections;
        // The extra frames give a second 103 the chance to show up before the list is compared.
        for (int i = 0; i < 5; ++i) engine::FrameLoop::Step();
        // Connection numbers rise by one with each Connect, so the second round expects "101@2
        // 104@2 103@2".
        EXPECT_EQ(eval("table.concat(events, ' ')"), "101@" + std::to_string(connections) + " 104@" +
                                                         std::to_string(connections) + " 103@" +
                                                         std::to_string(connections));
    }
}

TEST_F(ScriptPeer, RecordsOfAnOldConnectionAreDropped) {
    ASSERT_EQ(run("net:Connect('127.0.0.1', port)"), "");
    ASSERT_TRUE(until("#events == 2"));
    ASSERT_EQ(run("Export2Lua.StopDispatch()"), "");
    ASSERT_TRUE(peer.SendCall("Texts", {{true}, {true}, {std::string("old")}, {std::string("old")}}));
    // The queue is counted step by step: the call makes one record, the abrupt close a second, and
    // the new connection's 101 and 104 make four. Reaching four also shows that Connect leaves the
    // old records in the queue.
    ASSERT_TRUE(peer.WaitFor([] { return NetworkManager::queuedCount() >= 1; }));
    peer.CloseAbruptly();
    ASSERT_TRUE(peer.WaitFor([] { return NetworkManager::queuedCount() >= 2; }));
    manager->Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.WaitFor([] { return NetworkManager::queuedCount() >= 4; }));
    ASSERT_EQ(run("Export2Lua.StartDispatch()"), "");
    ASSERT_TRUE(until("#events == 4"));
    // The call and the 103 of connection 1 were ahead in the queue but are skipped, because
    // connection 2 is current when dispatch resumes.
    EXPECT_EQ(eval("table.concat(events, ' ')"), "101@1 104@1 101@2 104@2");
    EXPECT_EQ(eval("#received"), "0");
}

TEST_F(ScriptPeer, AnEmptyScriptPacketCallsNothing) {
    ASSERT_EQ(run("net:Connect('127.0.0.1', port)"), "");
    ASSERT_TRUE(until("#events == 2"));
    ASSERT_TRUE(peer.SendCall("Texts", {{true}, {true}, {std::string("old")}, {std::string("old")}}));
    ASSERT_TRUE(until("#received == 1"));
    // Let the network thread file the body array back: the empty packet's array is that one.
    for (int i = 0; i < 10; ++i) {
        engine::FrameLoop::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    peer.SendBytes({3, 0x5A, 0, 0});  // a script packet of length 0
    ASSERT_TRUE(peer.SendCall("Texts", {{false}, {false}, {std::string("new")}, {std::string("new")}}));
    // The wait uses >= because a wrongly repeated "old" call could take the count from 1 to 3
    // within one frame, and == would then run into the time limit. The exact count is checked
    // below.
    ASSERT_TRUE(until("#received >= 2"));
    for (int i = 0; i < 5; ++i) engine::FrameLoop::Step();
    EXPECT_EQ(eval("#received"), "2");
    EXPECT_EQ(eval("received[2]"), "Texts{false false new new}");
}

TEST_F(ScriptPeer, ASendInsideProtobufEncodeLeavesBothMessagesIntact) {
    // This encoder sends a complete Texts call while Out.Message is still being packed. If both
    // wrote into one unfinished buffer, the peer would report errors or the values would be mixed.
    ASSERT_EQ(run("protobuf = {encode = function(name, t) "
                  "  Out.Texts(net:GetConnId(), true, false, 'inner', 'call') "
                  "  return name .. '#' .. t.hp end} "
                  "onEvent = function(ev) if ev == 104 then Out.Message(net:GetConnId(), {Hero = {hp = 7}}) "
                  "end end "
                  "net:Connect('127.0.0.1', port)"),
              "");
    ASSERT_TRUE(until("#received == 2"));
    EXPECT_EQ(peer.Errors(), std::vector<std::string>{});
    // The inner call comes first, since it is sent before the outer message has finished encoding.
    EXPECT_EQ(eval("received[1]"), "Texts{true false inner call}");
    EXPECT_EQ(eval("received[2]"), "Message{{Hero=Hero#7}}");
}

TEST_F(ScriptPeer, GetPingValForwardsToThePhoneState) {
    // The ping object is static, so it is cleared here to see the call create it, and again at the
    // end to leave nothing for other tests.
    shell::PhoneState::ping.reset();
    EXPECT_EQ(eval("Export2Lua.GetPingVal('127.0.0.1')"), "0");
    ASSERT_NE(shell::PhoneState::ping, nullptr);
    EXPECT_EQ(shell::PhoneState::ping->Address(), "127.0.0.1");
    shell::PhoneState::ping.reset();
}

}  // namespace
}  // namespace tarvix::net
