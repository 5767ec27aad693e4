// Utility library: clocks, number conversion, texts and digests.
#include <unistd.h>

#include <fstream>

#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Random.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Pins the number, clock, random, text, colour and digest helpers of Util to exact results, mostly
// as literal input and expected output side by side. The tests use no fixture object and pass
// nothing to each other, so they can run in any order. Two of them touch outside state and prepare
// it themselves: the random test seeds the engine generator, and the digest test writes, reads and
// removes its own temporary file. Input that cannot be converted is expected to raise
// core::Exception rather than to yield a default.
TEST(UtilNumbersTest, ConversionsRoundAsStated) {
    struct Case {
        core::Var value;
        // One expected whole number serves both Int and Long, because every row of the table fits
        // in 32 bits.
        int32_t asInt;
        // The expected float has at most two decimals: 0.125 is an exact half at the third decimal
        // and goes to the even neighbour, 0.12.
        float asFloat;
    };
    // The halves show rounding to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2,
    // so neither plain truncation nor rounding away from zero would pass. The other rows cover
    // numeric text, true as 1 and null as 0.
    const std::vector<Case> cases{{core::Var(2.5), 2, 2.5f},     {core::Var(3.5), 4, 3.5f},
                                  {core::Var(1.005), 1, 1.0f},   {core::Var(-2.5), -2, -2.5f},
                                  {core::Var("42"), 42, 42.0f},  {core::Var(true), 1, 1.0f},
                                  {core::Var(nullptr), 0, 0.0f}, {core::Var(0.125f), 0, 0.12f}};
    for (const Case& c : cases) {
        // The value's text is added to the failure message because the loop would otherwise not
        // show which row failed.
        EXPECT_EQ(Util::Int(c.value), c.asInt) << core::Convert::ToText(c.value);
        EXPECT_EQ(Util::Long(c.value), c.asInt);
        EXPECT_FLOAT_EQ(Util::Float(c.value), c.asFloat) << core::Convert::ToText(c.value);
    }
    // Text is parsed as a number, so "42" converts, but text that is no number raises an error
    // instead of giving 0 as null does.
    EXPECT_THROW(Util::Int(core::Var("twelve")), core::Exception);
    // 3e10 is above the 32-bit maximum of 2147483647, and the conversion must fail rather than
    // wrap round to some other number.
    EXPECT_THROW(Util::Int(core::Var(3e10)), core::Exception);
    // The same value fits in 64 bits, so here it comes through whole.
    EXPECT_EQ(Util::Long(core::Var(3e10)), 30000000000);
}

// NowFrom drops the fraction while TimeStampFrom rounds it, so the two can differ by one for the
// same instant: 1000.6 gives 1000 and 1001.
TEST(UtilNumbersTest, ClocksCutAndRound) {
    EXPECT_EQ(Util::NowFrom(1000.6), 1000u);
    EXPECT_EQ(Util::TimeStampFrom(1000.6), 1001);
    EXPECT_EQ(Util::NowFrom(1000.4), 1000u);
    EXPECT_EQ(Util::TimeStampFrom(1000.4), 1000);
    EXPECT_EQ(Util::TimeStampFrom(1000.5), 1000) << "a half goes to the even neighbour";
    // Together with the line above this settles the rule for halves: 1000.5 goes down and 1001.5
    // goes up, which neither "half up" nor "half down" would produce.
    EXPECT_EQ(Util::TimeStampFrom(1001.5), 1002);
    // Dividing by 1000 brings the millisecond clock to seconds, the unit in which GetNow is
    // compared.
    const double now = Util::GetCurMilliseconds() / 1000;
    // The clocks are read one after the other and a fraction may be lost on the way, so a
    // difference of up to two seconds is accepted.
    EXPECT_NEAR(static_cast<double>(Util::GetNow()), now, 2);
}

TEST(UtilNumbersTest, RandomRanges) {
    // Seeding first makes the draws taken from the engine generator repeat from run to run.
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // The whole-number form leaves out its upper bound, so the possible results are 3, 4 and
        // 5.
        const int32_t n = Util::Random(3, 6);
        EXPECT_TRUE(n >= 3 && n < 6);
        // The float literals choose the other overload, whose upper bound may itself be returned.
        const float f = Util::Random(1.0f, 2.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
    }
    // With equal bounds the half-open range is empty; the lower bound comes back instead of an
    // error.
    EXPECT_EQ(Util::Random(5, 5), 5);
}

TEST(UtilNumbersTest, Texts) {
    // The cut is made at the last underscore: cutting at the first one would give "2_37".
    EXPECT_EQ(Util::Uid("1001_2_37"), "37");
    // Without an underscore the whole text is the answer.
    EXPECT_EQ(Util::Uid("abc"), "abc");
    // The first part of the address is the most significant byte. The LL suffix is needed because
    // 192 << 24 is 3221225472, which does not fit in a 32-bit int; the full sum is 3232235786.
    EXPECT_EQ(Util::IpToLong("192.168.1.10"), (192LL << 24) + (168 << 16) + (1 << 8) + 10);
    // The highest address must come back as a positive 64-bit number, not as the -1 that the same
    // 32 bits mean when signed.
    EXPECT_EQ(Util::IpToLong("255.255.255.255"), 4294967295LL);
    // The rows are, in order: too few parts, a part above 255, a letter, an empty part, a negative
    // part and no text.
    for (const char* bad : {"1.2.3", "1.2.3.256", "1.2.x.4", "1..3.4", "-1.2.3.4", ""})
        EXPECT_THROW(Util::IpToLong(bad), core::Exception) << bad;
    // The number is padded with zeros to five digits.
    EXPECT_EQ(Util::BuildWaveNameString(42), "00042.wav");
    EXPECT_EQ(Util::BuildWaveNameString(99999), "99999.wav");
    // 99999 is the largest number that fits the five digits; one more is refused rather than
    // written with six.
    EXPECT_THROW(Util::BuildWaveNameString(100000), core::Exception);
    EXPECT_EQ(Util::BuildMinuteSecondsString(3599), "59:59");
    // 7000 seconds are 116 minutes and 40 seconds. The minutes stop at 99 while the seconds keep
    // their own value, hence "99:40".
    EXPECT_EQ(Util::BuildMinuteSecondsString(7000), "99:40");
    EXPECT_EQ(Util::BuildMinuteSecondsString(0), "00:00");
    EXPECT_THROW(Util::BuildMinuteSecondsString(-1), core::Exception);
}

TEST(UtilNumbersTest, HexColours) {
    struct Case {
        std::string hex;
        core::Color expected;
    };
    // An optional fourth pair of digits is the alpha: 80 is 128, so alpha is 128/255, about 0.502.
    // With three pairs alpha is 1. The last three rows give one colour with "#", with "0x" and
    // with no prefix.
    const std::vector<Case> cases{{"#FF000080", core::Color(1, 0, 0, 128 / 255.0f)},
                                  {"#00FF00", core::Color(0, 1, 0, 1)},
                                  {"0x00FF00", core::Color(0, 1, 0, 1)},
                                  {"00ff00", core::Color(0, 1, 0, 1)}};
    for (const Case& c : cases) {
        const core::Color color = Util::HexToColor(c.hex);
        // The channels are compared one by one, so that the few units of float tolerance apply to
        // each and a failure names the channel.
        EXPECT_FLOAT_EQ(color.r, c.expected.r) << c.hex;
        EXPECT_FLOAT_EQ(color.g, c.expected.g) << c.hex;
        EXPECT_FLOAT_EQ(color.b, c.expected.b) << c.hex;
        EXPECT_FLOAT_EQ(color.a, c.expected.a) << c.hex;
    }
    // The three-digit short form is refused, not expanded.
    EXPECT_THROW(Util::HexToColor("#FFF"), core::Exception);
    EXPECT_THROW(Util::HexToColor("#GG0000"), core::Exception);
}

TEST(UtilNumbersTest, DigestsDifferInCaseAndInput) {
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // GetMD5Str strips the surrounding white space before hashing and writes upper-case digits:
    // this is the digest of "abc" from the line above in capitals.
    EXPECT_EQ(Util::GetMD5Str("  abc \t\n"), "900150983CD24FB0D6963F7D28E17F72");
    // The digest is taken over the bytes of the text, so this value holds as long as the source
    // file stays in UTF-8.
    EXPECT_EQ(Util::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const auto file =
        std::filesystem::temp_directory_path() / ("tarvix-md5file-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(file, std::ios::binary) << "abc";
    EXPECT_EQ(Util::md5file(file.string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::GetFileText(file.string()), "abc");
    // Removing the file is clean-up and also sets up the missing-file checks that follow, so it
    // has to come before them.
    std::filesystem::remove(file);
    // A try block is used instead of EXPECT_THROW because the message is examined as well; the
    // failure line inside it is reached when nothing is thrown.
    try {
        Util::md5file(file.string());
        ADD_FAILURE() << "a missing file fails";
    } catch (const core::Exception& failure) {
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the message begins with the prefix. The text after it is left open.
        EXPECT_EQ(failure.Message().rfind("md5file() fail, error:", 0), 0u) << failure.Message();
    }
    EXPECT_THROW(Util::GetFileText(file.string()), core::Exception);
}

}  // namespace
}  // namespace tarvix::shell::testing
