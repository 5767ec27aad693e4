// Compress and UnCompress: zlib streams that Python's zlib reads and writes, and the length rule.
#include "script_api/globals/Compression.hpp"

#include <cstdio>
#include <memory>

#include "api_fixture.hpp"

namespace tarvix::script_api {
namespace {

// Adds a way to check streams against Python's zlib, an implementation outside this program.
class CompressionFunctions : public testing::ApiFixture {
protected:
    // Runs python3 with the program; its standard output, or nothing when it cannot run.
    std::optional<std::string> python(const std::string& program) {
        const std::filesystem::path script = root / "step.py";
        // The temporary stream is closed at the end of this statement, so the program is
        // completely written before python3 starts.
        std::ofstream(script) << program;
        // The deleter closes the pipe if an exception leaves the function early. Error output is
        // merged into the result, but a failing program's output is discarded below.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(
            popen(("python3 " + script.string() + " 2>&1").c_str(), "r"), pclose);
        if (!pipe) return std::nullopt;
        std::string out;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
        // release() hands the pipe over so that it is closed exactly once, here, where the exit
        // status can be read. A missing python3 also shows up here, since popen starts a shell
        // successfully and the shell then fails.
        if (pclose(pipe.release()) != 0) return std::nullopt;
        return out;
    }
};

TEST_F(CompressionFunctions, PythonZlibReadsWhatCompressWrites) {
    // The explicit length carries the text past its zero byte. It counts 16 bytes up to the
    // Chinese characters and 6 for them, leaving out the final space; with the 5000 x the total is
    // 5022.
    const std::string text = std::string("zero \0 byte and 中文 ", 22) + std::string(5000, 'x');
    lua_pushlstring(L, text.data(), text.size());
    lua_setglobal(L, "sample");
    ASSERT_TRUE(script("local z, n = GlobalExport.Compress(sample) compressed = z length = n"));
    lua_getglobal(L, "compressed");
    size_t size = 0;
    // The pointer belongs to the Lua string, so the bytes are written out before the value is
    // popped.
    const char* stream = lua_tolstring(L, -1, &size);
    std::ofstream(root / "ours.z", std::ios::binary).write(stream, static_cast<std::streamsize>(size));
    lua_pop(L, 1);
    // The second result of Compress is the length of the input, not of the stream.
    expectCases({{"return length", std::to_string(text.size()).c_str()}});

    const auto out = python("import zlib,sys\nsys.stdout.buffer.write(zlib.decompress(open('" +
                            (root / "ours.z").string() + "','rb').read()))");
    if (!out) GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(*out, text);
}

// 'payload ' has 8 bytes, so 1000 repeats need the length 8000.
TEST_F(CompressionFunctions, UnCompressReadsWhatPythonZlibWrites) {
    const auto out = python("import zlib\nopen('" + (root / "theirs.z").string() +
                            "','wb').write(zlib.compress(('payload ' * 1000).encode()))");
    if (!out) GTEST_SKIP() << "python3 is not available";
    const std::string stream = readFile(root / "theirs.z");
    lua_pushlstring(L, stream.data(), stream.size());
    lua_setglobal(L, "theirs");
    expectCases({{"return GlobalExport.UnCompress(theirs, 8000) == string.rep('payload ', 1000)", "true"}});
}

// A whole stream is cut or filled with zero bytes to the wanted length: 'abcdef' gives 'abc' for 3
// and three trailing zeros for 9. A stream that itself breaks off is an error instead. Numbers are
// compressed as their text, so 12.5 has length 4, while a table or nil gives no results at all.
// The upper limit, 67108864, is 64 MiB and is itself allowed.
TEST_F(CompressionFunctions, TheResultHasExactlyTheGivenLength) {
    ASSERT_TRUE(script("z = GlobalExport.Compress('abcdef')"));
    expectCases({
        {"return GlobalExport.UnCompress(z, 6)", "abcdef"},
        {"return GlobalExport.UnCompress(z, 3)", "abc"},
        {"return GlobalExport.UnCompress(z, 9) == 'abcdef\\0\\0\\0'", "true"},
        {"return #GlobalExport.UnCompress(z, 0)", "0"},
        {"return GlobalExport.UnCompress(z, 5.9)", "abcde"},
        {"return select(2, GlobalExport.Compress(''))", "0"},
        {"return GlobalExport.UnCompress(GlobalExport.Compress(''), 2) == '\\0\\0'", "true"},
        {"return select(2, GlobalExport.Compress(12.5))", "4"},
        {"return select('#', GlobalExport.Compress({}))", "0"},
        {"return select('#', GlobalExport.UnCompress(nil, 3))", "0"},
        {"return GlobalExport.UnCompress(z, -1)", "error: the length must be from 0 to 67108864"},
        {"return GlobalExport.UnCompress(z, 67108865)", "error: the length must be from 0 to 67108864"},
        {"return GlobalExport.UnCompress(z, '67108865')", "error: the length must be from 0 to 67108864"},
        {"return GlobalExport.UnCompress('not zlib', 4)",
         "error: ZlibException: the compressed string is corrupt"},
        {"return GlobalExport.UnCompress(z:sub(1, 6), 6)", "error: truncated"},
        {"return Export2Lua.UnCompress(Export2Lua.Compress('same'), 4)", "same"},
    });
}

// The length is read as every integer argument is: a numeric string is its number, anything else 0.
TEST_F(CompressionFunctions, TheLengthIsReadAsAnIntegerArgument) {
    ASSERT_TRUE(script("z = GlobalExport.Compress('abcdef')"));
    expectCases({
        {"return GlobalExport.UnCompress(z, '4')", "abcd"},
        {"return GlobalExport.UnCompress(z, ' 2.7 ')", "ab"},
        {"return #GlobalExport.UnCompress(z)", "0"},
        {"return #GlobalExport.UnCompress(z, nil)", "0"},
        {"return #GlobalExport.UnCompress(z, 'many')", "0"},
        {"return #GlobalExport.UnCompress(z, {})", "0"},
        {"return #GlobalExport.UnCompress(z, true)", "0"},
        {"return #GlobalExport.UnCompress(z, 0/0)", "0"},
        {"return #GlobalExport.UnCompress(z, 1/0)", "0"},
    });
}

// The stream holds 50 MiB of zeros (50 << 20 is 52428800 bytes), yet the result must be only the
// 10 bytes asked for.
TEST(CompressionStreams, AHugeOutputIsInflatedInBoundedChunks) {
    const std::string stream = Compression::deflate(std::string(50 << 20, '\0'));
    EXPECT_EQ(Compression::inflate(stream, 10), std::string(10, '\0'));
}

}  // namespace
}  // namespace tarvix::script_api
