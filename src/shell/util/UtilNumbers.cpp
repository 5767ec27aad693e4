// UtilNumbers: clocks, number conversion, short texts and logging.
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

// Keeps the fraction of the second, so that NowFrom and TimeStampFrom can each apply their own
// rounding.
double unixSecondsNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

[[noreturn]] void failFormat(const std::string& what) {
    throw core::Exception(core::ExceptionKind::Format, what);
}

// The whole text must be consumed: "1g" stops at the g and is refused. from_chars takes no 0x
// prefix in base 16, which is why HexToColor strips it beforehand.
uint8_t hexByte(std::string_view text) {
    uint8_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (failure != std::errc() || end != text.data() + text.size())
        failFormat("HexToColor: '" + std::string(text) + "' is not hexadecimal");
    return value;
}

// Both bounds are inclusive.
void requireRange(int32_t value, int32_t max, const char* operation) {
    if (value < 0 || value > max)
        throw core::Exception(
            core::ExceptionKind::ArgumentOutOfRange,
            std::string(operation) + " takes 0 to " + std::to_string(max) + ", not " + std::to_string(value));
}

}  // namespace

double Util::GetCurMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// Floors, while TimeStampFrom rounds to nearest: 12.7 gives 12 here and 13 there. The two can
// therefore differ by one for the same instant. In the default rounding mode, exact halves go to
// the even number, so 12.5 gives 12 there.
uint64_t Util::NowFrom(double unixSeconds) { return static_cast<uint64_t>(std::floor(unixSeconds)); }
int64_t Util::TimeStampFrom(double unixSeconds) { return static_cast<int64_t>(std::nearbyint(unixSeconds)); }
uint64_t Util::GetNow() { return NowFrom(unixSecondsNow()); }
int64_t Util::GetTimeStamp() { return TimeStampFrom(unixSecondsNow()); }
// Returns the unscaled length of a frame, not a clock reading.
float Util::GetTime() { return engine::Time::UnscaledDeltaTime(); }

int32_t Util::Int(const core::Var& o) { return o.IsNull() ? 0 : core::Convert::To<int32_t>(o); }
int64_t Util::Long(const core::Var& o) { return o.IsNull() ? 0 : core::Convert::To<int64_t>(o); }

float Util::Float(const core::Var& o) {
    if (o.IsNull()) return 0;
    const double single = core::Convert::To<float>(o);
    // Rounds to two decimals, computing in double after the conversion to float: 3.14159 becomes
    // 314.159, then 314, then 3.14. Exact halves go to the even digit by default, so 0.125 gives
    // 0.12.
    return static_cast<float>(std::nearbyint(single * 100.0) / 100.0);
}

int32_t Util::Random(int32_t min, int32_t max) { return engine::Random::Range(min, max); }
float Util::Random(float min, float max) { return engine::Random::Range(min, max); }

// Keeps what follows the last underscore: "a_b_42" gives "42". Without an underscore the text
// comes back whole, and a trailing one gives an empty string.
std::string Util::Uid(const std::string& uid) {
    const size_t last = uid.rfind('_');
    return last == std::string::npos ? uid : uid.substr(last + 1);
}

int64_t Util::IpToLong(const std::string& ip) {
    int64_t parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // When no further dot exists, `start` was moved one past the end. For "1.2" it is 4
        // against a size of 3 in the third round, which reports the missing part.
        if (start > ip.size()) failFormat("IpToLong: '" + ip + "' has fewer than four parts");
        const size_t dot = std::min(ip.find('.', start), ip.size());
        const std::string_view part(ip.data() + start, dot - start);
        const auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        // The empty test catches doubled or trailing dots, and the end pointer catches a number
        // followed by other characters.
        if (part.empty() || failure != std::errc() || end != part.data() + part.size())
            failFormat("IpToLong: '" + std::string(part) + "' in '" + ip + "' is not a number");
        if (parts[i] < 0 || parts[i] > 255)
            failFormat("IpToLong: part " + std::string(part) + " of '" + ip + "' is outside 0..255");
        start = dot + 1;
    }
    return parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
}

core::Color Util::HexToColor(const std::string& hex) {
    std::string text;
    for (size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == '#') continue;
        // A zero is dropped just when an x follows it; otherwise it is an ordinary digit. Both
        // prefixes are removed wherever they occur in the text.
        if (hex[i] == '0' && i + 1 < hex.size() && hex[i + 1] == 'x') {
            ++i;
            continue;
        }
        text += hex[i];
    }
    if (text.size() < 6) failFormat("HexToColor: '" + hex + "' needs six hexadecimal digits");
    const auto channel = [&](size_t at) { return hexByte(std::string_view(text).substr(at, 2)) / 255.0f; };
    // Alpha is read from the text when exactly eight digits remain; other lengths are opaque.
    // "#FF8000" gives red 1, green 128/255, blue 0 and alpha 1.
    const float alpha = text.size() == 8 ? channel(6) : 1.0f;
    return core::Color(channel(0), channel(2), channel(4), alpha);
}

std::string Util::BuildWaveNameString(int32_t id) {
    requireRange(id, 99999, "BuildWaveNameString");
    std::string name = "00000.wav";
    const int32_t divisors[] = {10000, 1000, 100, 10, 1};
    // Each divisor brings one decimal digit to the units place, overwriting the zeros from the
    // left: 42 gives "00042.wav". The upper limit of 99999 keeps the number within five digits.
    for (int i = 0; i < 5; ++i) name[static_cast<size_t>(i)] = static_cast<char>('0' + id / divisors[i] % 10);
    return name;
}

std::string Util::BuildMinuteSecondsString(int32_t seconds) {
    requireRange(seconds, INT32_MAX, "BuildMinuteSecondsString");
    // Minutes stop at 99 to stay two digits wide, while the seconds keep running: 125 gives
    // "02:05" and 6005 gives "99:05".
    const int32_t minutes = seconds < 6000 ? seconds / 60 : 99;
    const int32_t rest = seconds % 60;
    return {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
            static_cast<char>('0' + rest / 10), static_cast<char>('0' + rest % 10)};
}

std::string Util::GetFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::Exception("FileNotFoundException", "Could not find file '" + path + "'.");
    std::ostringstream text;
    // Binary mode preserves line endings. For an empty file this insertion sets the fail bit on
    // `text`, but str() still returns an empty string.
    text << in.rdbuf();
    return text.str();
}

void Util::Log(const std::string& str) { engine::EngineLog::Log(str); }
void Util::LogWarning(const std::string& str) { engine::EngineLog::LogWarning(str); }
void Util::LogError(const std::string& str) { engine::EngineLog::LogError(str); }

}  // namespace tarvix::shell
