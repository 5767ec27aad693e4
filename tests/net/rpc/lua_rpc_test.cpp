// The remote-call codec in a real script state: packing by every signature character, the
// serialize errors, stale connection numbers, receiving calls, the codes and fingerprints.
#include <gtest/gtest.h>

#include "net/rpc/CRC32.hpp"
#include "net/rpc/rpc_fixture.hpp"

namespace tarvix::net::testing {
namespace {

struct PackCase {
    const char* signature;
    const char* arguments;  // script expressions after the connection number
    Bytes expected;         // after the protocol id 7 (07 00)
};

// Packs through the script function that the registration creates, so every case passes through
// the real script call and its error handling.
class LuaRpcPack : public RpcFixture {
protected:
    void SetUp() override {
        RpcFixture::SetUp();
        rpc->PackTableName("Out");
        // A stand-alone encoder whose output shows the message name and its field: encode('M', {v
        // = 'q'}) gives "M:q".
        ASSERT_EQ(run("protobuf = {encode = function(name, t) return name .. ':' .. (t.v or '') end}"), "");
    }
    // Registers the signature as protocol 7 "call" and calls it; the script error or empty.
    std::string pack(const std::string& signature, const std::string& arguments) {
        // Registering again under the same id and name replaces the signature, which lets one test
        // run through many of them.
        rpc->AddPackProtocol(7, "call", signature);
        // The 0 is the connection number and no signature character describes it. The comma is
        // left out without arguments, as "call(0, )" would not compile.
        return run("Out.call(0" + (arguments.empty() ? "" : ", " + arguments) + ")");
    }
};

TEST_F(LuaRpcPack, WritesEveryCharacter) {
    const PackCase cases[] = {
        {"t{Ib}", "{{7, true}, {8, false}}", {2, 7, 0, 0, 0, 1, 8, 0, 0, 0, 0}},
        {"T{H}", "{5, 6}", {2, 0, 5, 0, 6, 0}},
        {"t{C}", "{}", {0}},
        {"s", "'abc'", {3, 'a', 'b', 'c'}},
        {"S", "12", {2, 0, '1', '2'}},
        {"b", "true", {1}},
        {"C", "300", {0x2C}},
        {"c", "-1", {0xFF}},
        {"H", "65541", {5, 0}},
        {"h", "-2", {0xFE, 0xFF}},
        {"I", "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"I", "-1", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"i", "3e10", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"i", "-7.9", {0xF9, 0xFF, 0xFF, 0xFF}},
        {"I", "'x'", {0, 0, 0, 0}},
        {"i", "2147483647", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"i", "2147483648", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"i", "-2147483648", {0, 0, 0, 0x80}},
        {"i", "-2147483649", {0, 0, 0, 0x80}},
        {"i", "0/0", {0, 0, 0, 0}},
        {"I", "4294967296", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"I", "-1e300", {0, 0, 0, 0x80}},
        {"I", "0/0", {0, 0, 0, 0}},
        {"t{C}", "{256, -1, 0/0}", {3, 0, 0xFF, 0}},
        {"t{hI}", "{{-40000, 1e10}}", {1, 0xC0, 0x63, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"d", "1.5", {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"t{It{C}}", "{{1, {2, 3}}}", {1, 1, 0, 0, 0, 2, 2, 3}},
        {"T{t{s}b}", "{{{'a'}, true}}", {1, 0, 1, 1, 'a', 1}},
        {"P", "{M = {v = 'q'}}", {1, 3, 0, 'M', 'M', ':', 'q'}},
        {"Cb}", "1, false", {1, 0}},
        {"", "", {}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(pack(c.signature, c.arguments), "");
        // The protocol id comes first as 16 bits, lowest byte first.
        Bytes expected{7, 0};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(payload(), expected);
    }
}

TEST_F(LuaRpcPack, AValueThatDoesNotFitIsASerializeError) {
    // The position is the zero-based index of a signature character, braces included: in "t{Ib}"
    // the b is number 3. An element of the wrong shape, or a group that is empty or not closed, is
    // reported at the group's own letter. A count of 256 elements is refused like a string of 256
    // bytes, since both are one more than 8 bits can hold.
    const struct {
        const char* signature;
        const char* arguments;
        int position;
    } cases[] = {
        {"t{}", "{}", 0},
        {"b", "1", 0},
        {"Ib", "1, 2", 1},
        {"s", "string.rep('x', 256)", 0},    // its 8-bit length would wrap
        {"S", "string.rep('x', 65536)", 0},  // its 16-bit length would wrap
        {"t{C}", "(function() local t = {} for i = 1, 256 do t[i] = 1 end return t end)()", 0},
        {"t{Ib}", "{{7, 1}}", 3},
        {"t{Ib}", "{7}", 0},
        {"t{C", "{1}", 0},
        {"t{P}", "{1}", 0},
        {"P", "{}", 0},
        {"P", "{[1] = {}}", 0},
        {"x", "1", 0},
        {"s", "{}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " " + c.arguments);
        const std::string error = pack(c.signature, c.arguments);
        // The text is searched for and not compared whole, so whatever the script state puts
        // around it does not matter.
        EXPECT_NE(error.find("Rpc serialize error, param index: " + std::to_string(c.position)),
                  std::string::npos)
            << error;
    }
    // A refused call must leave nothing on the script stack, or repeated failures would pile up
    // there.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRpcPack, NestedGroupsAndStrayBracesKeepTheirBytesAndFailurePositions) {
    const struct {
        const char* signature;
        const char* arguments;
        int position;    // of the failure; -1 for none
        Bytes expected;  // after the protocol id, failure or not
    } cases[] = {
        {"t{t{C}}", "{{1, 2}, {3}}", -1, {2, 2, 1, 2, 1, 3}},
        {"C}}b", "1, true", -1, {1, 1}},
        {"t{It{Cb}}", "{{1, {{2, 5}}}}", 6, {1, 1, 0, 0, 0, 1, 2}},
        {"t{Ct{b}}", "{{1, {true}}, {2, {3}}}", 5, {2, 1, 1, 1, 2, 1}},
        {"Ct{C}x", "1, {2}, 3", 5, {1, 1, 2}},
        {"t{It{C}", "{}", 0, {0}},
        {"T{t{}}", "{{}}", 0, {1, 0}},
        {"t{t{C}}", "{5}", 2, {1}},
        {"Ct{Cs}", "1, {{2, {}}}", 4, {1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " " + c.arguments);
        const std::string error = pack(c.signature, c.arguments);
        if (c.position < 0) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find("Rpc serialize error, param index: " + std::to_string(c.position)),
                      std::string::npos)
                << error;
        }
        Bytes expected{7, 0};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // The bytes are compared after failures too, which fixes the order: everything ahead of
        // the failing field is written before the error is raised.
        EXPECT_EQ(payload(), expected);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRpcPack, ProtobufFailuresAreSerializeErrors) {
    // In turn: no library, no encode function, an encode that raises an error and one that returns
    // something other than a string. All four have to end in the same error at the P, not in the
    // script's own message.
    for (const char* setup :
         {"protobuf = nil", "protobuf = {}", "protobuf = {encode = function() error('no') end}",
          "protobuf = {encode = function() return {} end}"}) {
        ASSERT_EQ(run(setup), "");
        EXPECT_NE(pack("P", "{M = {}}").find("Rpc serialize error, param index: 0"), std::string::npos)
            << setup;
    }
}

TEST_F(LuaRpcPack, AStaleConnectionNumberSendsNothingWithoutError) {
    EXPECT_EQ(pack("b", "true"), "");
    // The second argument does not fit the b, so the absence of an error shows that the connection
    // number is checked before any value is looked at. Only the protocol id has been written by
    // then.
    EXPECT_EQ(run("Out.call(5, 'not a boolean')"), "");
    EXPECT_EQ(payload(), (Bytes{7, 0}));
}

class LuaRpcUnpack : public RpcFixture {
protected:
    void SetUp() override {
        RpcFixture::SetUp();
        rpc->UnPackTableName("In");
        // The 99 given to both is not the number they are received under; A becomes 1 and B
        // becomes 2.
        rpc->AddUnPackProtocol(99, "A", "is");
        rpc->AddUnPackProtocol(99, "B", "d");
        // Each receiver appends its name, the connection number and its values to one string, so a
        // test sees the order of the calls along with their contents.
        ASSERT_EQ(
            run("calls = '' "
                "function In.A(conn, i, s) calls = calls .. 'A' .. conn .. ',' .. i .. ',' .. s .. ';' end "
                "function In.B(conn, d) calls = calls .. 'B' .. conn .. ',' .. d .. ';' end"),
            "");
    }
    int unpack(const Bytes& bytes) {
        resources::ByteBuffer buffer;
        buffer.WriteBytes(bytes);
        // The 0 is the connection number and reaches the receiver as its first argument, which is
        // the 0 in "A0" and "B0".
        return rpc->UnPackProtocol(0, buffer);
    }
};

TEST_F(LuaRpcUnpack, ProtocolsAreNumberedByRegistrationFromOne) {
    EXPECT_EQ(unpack({2, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), LuaRpc::called);
    EXPECT_EQ(unpack({1, 0, 0xFE, 0xFF, 0xFF, 0xFF, 2, 'h', 'i'}), LuaRpc::called);
    EXPECT_EQ(global("calls"), "B0,1.5;A0,-2,hi;");
    // Number 0, a number past the last registration, an empty payload and half a number all give
    // the same code. None of them throws, unlike a payload cut later on.
    for (const Bytes& bytes : {Bytes{0, 0}, Bytes{3, 0}, Bytes{}, Bytes{0}})
        EXPECT_EQ(unpack(bytes), LuaRpc::unknownProtocol);
    EXPECT_EQ(global("calls"), "B0,1.5;A0,-2,hi;");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRpcUnpack, MissingReceiversGiveTheirCodes) {
    rpc->AddUnPackProtocol(0, "Missing", "");
    EXPECT_EQ(unpack({3, 0}), LuaRpc::noFunction);
    // This call matters for the last check: it makes the codec look B up while In still has it.
    EXPECT_EQ(unpack({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), LuaRpc::called);
    ASSERT_EQ(run("In = 5"), "");
    // Missing was not found the first time, so it is looked up again and now meets a number where
    // the table should be.
    EXPECT_EQ(unpack({3, 0}), LuaRpc::noUnpackTable);
    ASSERT_EQ(run("In = {}"), "");
    EXPECT_EQ(unpack({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), LuaRpc::called);  // B was resolved before and is kept
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRpcUnpack, AScriptErrorIsCode6) {
    // The replacement has to come before the first call of B, because a receiver once found is
    // kept.
    ASSERT_EQ(run("function In.B() error('boom') end"), "");
    EXPECT_EQ(unpack({2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), LuaRpc::scriptError);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaRpcUnpack, AShortPayloadIsADeserializeErrorAndCallsNothing) {
    rpc->AddUnPackProtocol(0, "G", "t{Is}");
    ASSERT_EQ(run("function In.G() calls = 'G' end"), "");
    const struct {
        Bytes bytes;
        int position;
    } cases[] = {
        {{3, 0, 1, 0, 0, 0}, 2},             // cut inside the I field
        {{3, 0, 1, 0, 0, 0, 0, 3, 'a'}, 3},  // string shorter than its length
        {{3, 0, 2, 1, 0, 0, 0, 0}, 2},       // second element missing
        {{3, 0}, 0},                         // no count
    };
    for (const auto& c : cases) {
        try {
            // A payload that ends too early throws instead of returning a code, so getting past
            // this call is itself the failure.
            unpack(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.Message(), "Rpc deserialize error, param index: " + std::to_string(c.position));
        }
        EXPECT_EQ(lua_gettop(L), 0);
    }
    // The receiver would have set the string to "G". It must not run with only part of its values.
    EXPECT_EQ(global("calls"), "");
}

TEST_F(LuaRpcUnpack, GroupsDecodeToArrays) {
    // The payload splits into a count of 2 with the pairs 7, true and 8, false; a 16-bit count of
    // 1 holding a list of 4 and 5; a message with name length 3, body length 2, "Msg" and "xy";
    // and a count of 0. The 145 in the result is the length 1 of b followed by its values 4 and 5.
    // The message arrives as a table from name to undecoded body, and the empty group as an empty
    // table.
    rpc->AddUnPackProtocol(0, "G", "t{Ib}T{t{C}}Pt{C}");
    ASSERT_EQ(run("function In.G(conn, a, b, p, e) "
                  "  calls = a[1][1] .. tostring(a[1][2]) .. a[2][1] .. tostring(a[2][2]) .. '|' .. #b .. "
                  "b[1][1] .. b[1][2] "
                  "  .. '|' .. p.Msg .. '|' .. #e end"),
              "");
    EXPECT_EQ(
        unpack({3, 0, 2, 7, 0, 0, 0, 1, 8, 0, 0, 0, 0, 1, 0, 2, 4, 5, 3, 2, 0, 'M', 's', 'g', 'x', 'y', 0}),
        LuaRpc::called);
    EXPECT_EQ(global("calls"), "7true8false|145|xy|0");
}

TEST_F(LuaRpcUnpack, NestedGroupsDecodeAndFailuresNameTheFieldReached) {
    // The receiver prints its values, nested tables in braces, and starts at the second argument
    // to leave out the connection number. The inner parentheses cut select to one value, as it
    // returns all the later ones too.
    ASSERT_EQ(run("local function show(v) "
                  "  if type(v) ~= 'table' then return tostring(v) end "
                  "  local parts = {} for i = 1, #v do parts[i] = show(v[i]) end "
                  "  return '{' .. table.concat(parts, ',') .. '}' end "
                  "function shown(...) local parts = {} "
                  "  for i = 2, select('#', ...) do parts[#parts + 1] = show((select(i, ...))) end "
                  "  calls = table.concat(parts, ' ') end"),
              "");
    const struct {
        const char* signature;
        Bytes bytes;       // after the protocol index
        int position;      // of the failure; -1 for none
        const char* seen;  // the values the receiver got
    } cases[] = {
        {"t{t{C}}", {2, 2, 1, 2, 1, 3}, -1, "{{1,2},{3}}"},
        {"C}}b", {1, 1}, -1, "1 true"},
        {"T{t{s}b}", {1, 0, 1, 1, 'a', 0}, -1, "{{{a},false}}"},
        {"t{It{Cb}}", {1, 1, 0, 0, 0, 1, 2}, 6, ""},
        {"t{t{C}}", {1, 2, 7}, 4, ""},
        {"Ct{C}x", {1, 1, 2}, 5, ""},
        {"t{It{C}", {0}, 0, ""},
        {"T{t{}}", {1, 0}, 0, ""},
    };
    // A and B took the numbers 1 and 2, so the first case gets 3. It has to rise by one with each
    // registration to stay in step with the codec.
    uint8_t index = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        const std::string name = "N" + std::to_string(index);
        rpc->AddUnPackProtocol(0, name, c.signature);
        // Each case gets a receiver name of its own and an emptied string, so for a failing case
        // the empty expected text proves that nothing was called.
        ASSERT_EQ(run("calls = '' In." + name + " = shown"), "");
        Bytes bytes{index++, 0};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        if (c.position < 0) {
            EXPECT_EQ(unpack(bytes), LuaRpc::called);
        } else {
            try {
                unpack(bytes);
                ADD_FAILURE() << "decoded";
            } catch (const core::Exception& e) {
                EXPECT_EQ(e.Message(), "Rpc deserialize error, param index: " + std::to_string(c.position));
            }
        }
        EXPECT_EQ(global("calls"), c.seen);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST(CRC32, ChainsAndMatchesTheCommonValue) {
    // The first argument is the value to continue from, and an empty text hands it back unchanged.
    // Hashing "1234" and going on with "56789" therefore equals hashing the whole.
    EXPECT_EQ(CRC32::hash(0, ""), 0u);
    EXPECT_EQ(CRC32::hash(1234, ""), 1234u);
    EXPECT_EQ(CRC32::hash(0, "123456789"), 0xCBF43926u);
    EXPECT_EQ(CRC32::hash(CRC32::hash(0, "1234"), "56789"), 0xCBF43926u);
}

TEST(CRC32, HashesTheLowByteOfEachUtf16Unit) {
    // Expected values: the common CRC-32 of the low bytes.
    const struct {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {"\xC3\xA9", 0x0BD4B551u},          // U+00E9: 0xE9
        {"\xE4\xB8\xAD", 0x97DDB3F8u},      // U+4E2D: 0x2D
        {"\xF0\x9F\x98\x80", 0x2B315A41u},  // U+1F600, two units D83D DE00: 0x3D 0x00
        {"\xFF", 0x110E612Cu},              // malformed: U+FFFD, 0xFD
        {"H\xC3\xA9ros", 0x79CA01F7u},      // "H", 0xE9, "ros"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CRC32::hash(0, c.text), c.crc);
    }
}

TEST_F(LuaRpcPack, FingerprintsChainNameAndSignatureInOrder) {
    EXPECT_EQ(rpc->GetPackKey(), 0u);
    EXPECT_EQ(rpc->GetUnpackKey(), 0u);
    rpc->AddPackProtocol(1, "Login", "sI");
    rpc->AddPackProtocol(2, "Move", "hh");
    const uint32_t key = rpc->GetPackKey();
    // Each registration continues the value with the name and then the signature. The ids 1 and 2
    // are not part of it.
    EXPECT_EQ(key, CRC32::hash(0, "LoginsIMovehh"));

    LuaRpc other(L, &connection);
    other.PackTableName("Out2");
    other.AddPackProtocol(2, "Move", "hh");
    other.AddPackProtocol(1, "Login", "sI");
    // The same two registrations in the other order give another value, so the order of
    // registration is part of what the fingerprint stands for.
    EXPECT_NE(other.GetPackKey(), key);
    // Names the fixture's object here and not the second one, which ends with this test.
    LuaRpc::SetCltLogicLuaRpc(rpc.get());

    rpc->UnPackTableName("In");
    rpc->AddUnPackProtocol(0, "Login", "sI");
    rpc->AddUnPackProtocol(0, "Move", "hh");
    // Sending and receiving sides use the same chain, so equal names and signatures in equal order
    // give equal fingerprints, whatever ids were passed.
    EXPECT_EQ(rpc->GetUnpackKey(), key);
}

}  // namespace
}  // namespace tarvix::net::testing
