// Every reader of script text decodes UTF-8 the one way the core does, on one table of cases.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/server/ByteArray.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/core/utf8_cases.hpp"

namespace tarvix::bridge::testing {
namespace {

using core::testing::Utf8Cases;

// One table of byte sequences goes through two readers, and both must produce the core's UTF-16.
// ByteArray yields bytes that the core converts afterwards, while checkParams fills a UTF-16
// string directly from the Lua stack.
TEST(ValuesUtf8, ByteArrayTextReadsAgreeWithTheCore) {
    for (const auto& c : Utf8Cases()) {
        auto buffer = core::MakeRef<ByteArray>();
        buffer->WriteVarInt(static_cast<int64_t>(c.bytes.size()));
        for (char byte : c.bytes) buffer->WriteByte(static_cast<uint8_t>(byte));
        // Writing moved the position; reading must restart at the length prefix.
        buffer->SetPosition(0);
        EXPECT_EQ(core::utf8::ToUtf16(buffer->ReadString()), c.utf16) << c.name;
    }
}

TEST(ValuesUtf8, WideTextParametersAgreeWithTheCore) {
    lua_State* L = luaL_newstate();
    for (const auto& c : Utf8Cases()) {
        // The explicit length keeps any zero bytes.
        lua_pushlstring(L, c.bytes.data(), c.bytes.size());
        std::u16string text;
        TarvixObject::checkParams(L, 1, text);
        EXPECT_EQ(text, c.utf16) << c.name;
        lua_settop(L, 0);
    }
    lua_close(L);
}

}  // namespace
}  // namespace tarvix::bridge::testing
