// Tarvix.ByteArray from scripts: golden bytes, round trips, and the refusals of bad positions,
// counts and sizes.
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Gives each case a script global named hex, so that a snippet can write into a fresh ByteArray
// and compare the result with one literal. It stops at Position and not at the end of GetData,
// because the buffer is longer than what was written. GetData is indexed from 1 in scripts.
class ServerByteArrayTest : public ServerFixture {
protected:
    void SetUp() override {
        // The base comes first because script() runs on the state that it boots.
        ServerFixture::SetUp();
        // hex(b): the bytes written so far, as "AC 02".
        ASSERT_TRUE(
            script("function hex(b) local d, t = b:GetData(), {} "
                   "for i = 1, b.Position do t[i] = string.format('%02X', d[i]) end "
                   "return table.concat(t, ' ') end"));
    }
};

// Numbers go out low byte first. A VarInt holds seven bits a byte, with the top bit set while more
// follow: 300 is 2 * 128 + 44, so 44 + 128 gives AC and then 02. It treats -1 as 64 set bits,
// hence nine full groups and one last bit. A string is prefixed by a VarInt count, WriteBytes by a
// two-byte one.
TEST_F(ServerByteArrayTest, WritesGiveTheirGoldenBytes) {
    expectCases({
        {"local b = Tarvix.ByteArray() b:WriteVarInt(0) return hex(b)", "00"},
        {"local b = Tarvix.ByteArray() b:WriteVarInt(300) return hex(b)", "AC 02"},
        {"local b = Tarvix.ByteArray() b:WriteVarInt(-1) return hex(b)", "FF FF FF FF FF FF FF FF FF 01"},
        {"local b = Tarvix.ByteArray() b:WriteString('abc') return hex(b)", "03 61 62 63"},
        {"local b = Tarvix.ByteArray() b:WriteString('') return hex(b)", "00"},
        {"local b = Tarvix.ByteArray() b:WriteBytes({1, 2, 3}) return hex(b)", "03 00 01 02 03"},
        {"local b = Tarvix.ByteArray() b:WriteInt48(-2) return hex(b)", "FE FF FF FF FF FF"},
        {"local b = Tarvix.ByteArray() b:WriteInt48(2^40) return hex(b)", "00 00 00 00 00 01"},
        {"local b = Tarvix.ByteArray() b:WriteShort(-2) b:WriteUInt(1) return hex(b)", "FE FF 01 00 00 00"},
        {"local b = Tarvix.ByteArray() b:WriteNum(1) return hex(b)", "00 00 00 00 00 00 F0 3F"},
    });
}

// Writing and reading share one Position, so a case either sets it back to 0 or builds a second
// array from GetData. Length measures the buffer: 33 single-byte writes leave it at 1057, which is
// 33 + 1024, and after a four-byte WriteInt there are still 28 bytes to read. WriteByteArray adds
// no count of its own, so Position ends at 4.
TEST_F(ServerByteArrayTest, ReadsGiveBackWhatWasWritten) {
    expectCases({
        {"local b = Tarvix.ByteArray({0xAC, 0x02}) return b:ReadVarInt()", "300"},
        {"local b = Tarvix.ByteArray() b:WriteVarInt(-1) b.Position = 0 return b:ReadVarInt()", "-1"},
        {"local b = Tarvix.ByteArray() b:WriteString('héllo') b:WriteInt48(-2) b:WriteFloat(0.5) "
         "local r = Tarvix.ByteArray(b:GetData()) return r:ReadString() .. ' ' .. r:ReadInt48() .. ' ' .. "
         "r:ReadFloat()",
         "héllo -2 0.5"},
        {"local b = Tarvix.ByteArray({2}) return b:ReadBool()", "false"},
        {"local b = Tarvix.ByteArray() for i = 1, 33 do b:WriteByte(i) end return b.Length", "1057"},
        {"local b = Tarvix.ByteArray() b:WriteInt(7) return b:ReadByteArray().Length", "28"},
        {"local a, b = Tarvix.ByteArray(), Tarvix.ByteArray() a:WriteInt(9) b:WriteByteArray(a) return "
         "b.Position",
         "4"},
    });
}

TEST_F(ServerByteArrayTest, BadPositionsCountsAndSizesAreRefused) {
    // Several values sit just past a limit: 65536 elements do not fit the two-byte count, and 2^47
    // is one more than a signed 48-bit number holds. The bytes FF FF 03 decode to 127 + 127 * 128
    // + 3 * 16384 = 65535, a string length with no data behind it.
    expectCases({
        {"local b = Tarvix.ByteArray() b.Position = -1", "error: ArgumentOutOfRangeException"},
        {"local b = Tarvix.ByteArray() b:SetData({1}, 1, -5)", "error: ArgumentOutOfRangeException"},
        {"local b = Tarvix.ByteArray() local t = {} for i = 1, 65536 do t[i] = 0 end b:WriteBytes(t)",
         "error: ArgumentOutOfRangeException"},
        {"local b = Tarvix.ByteArray() b:WriteInt48(2^47)", "error: OverflowException"},
        // A count read from the data that runs past the end, before anything is made of it.
        {"local b = Tarvix.ByteArray({0xFF, 0xFF, 0x03}) return b:ReadString()",
         "error: ArgumentOutOfRangeException"},
        {"local b = Tarvix.ByteArray({0xFF, 0xFF, 0x01}) return b:ReadBytes()", "error: "},
        {"local b = Tarvix.ByteArray({1, 2}) b.Position = 1 return b:ReadInt()", "error: "},
        {"return Tarvix.ByteArray({}, 2)", "error: New object failed."},
        {"local b = Tarvix.ByteArray() b:SetData({1}, 2)",
         "error: No matched override function SetData to call"},
        {"local b = Tarvix.ByteArray() b:WriteBytes(nil)", "error: NullReferenceException"},
    });
}

TEST_F(ServerByteArrayTest, AVarIntStopsAfterTenBytesAndACutOffOneGivesWhatWasRead) {
    // Twelve bytes are offered and Position stops at 10, although the tenth still has its top bit
    // set. In the second case AC announces another byte that never comes; its low seven bits, 44,
    // are returned without an error.
    expectCases({
        {"local b = Tarvix.ByteArray({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, "
         "0x01}) "
         "b:ReadVarInt() return b.Position",
         "10"},
        {"local b = Tarvix.ByteArray({0xAC}) return b:ReadVarInt()", "44"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
