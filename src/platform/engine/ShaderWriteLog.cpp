#include "platform/engine/ShaderWriteLog.hpp"

#include <charconv>
#include <utility>

#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

namespace {

// One frame's entries; those past `count` are spare, kept for their memory.
struct FrameEntries {
    int64_t frame = -1;
    size_t count = 0;
    std::vector<ShaderGlobalWrite> entries;

    void Restart(int64_t newFrame) {
        frame = newFrame;
        count = 0;
    }
};

struct LogState {
    FrameEntries current;
    FrameEntries previous;
};

LogState& State() {
    static auto* state = new LogState();  // main thread only
    return *state;
}

// Moves the buffers on to `frame`: the current one becomes the previous one when it holds the frame
// just before, and otherwise both restart empty.
void MoveTo(LogState& log, int64_t frame) {
    std::swap(log.current, log.previous);
    if (log.previous.frame != frame - 1) log.previous.Restart(frame - 1);
    log.current.Restart(frame);
}

// A new entry of the current frame naming the target, with an empty value.
std::string& Begin(const ShaderWriteTarget& target) {
    LogState& log = State();
    int64_t frame = Time::FrameCount();
    if (log.current.frame != frame) MoveTo(log, frame);
    FrameEntries& current = log.current;
    if (current.count == current.entries.size()) current.entries.emplace_back();
    ShaderGlobalWrite& entry = current.entries[current.count++];
    entry.frame = frame;
    entry.source = target.source;
    entry.name.assign(target.material);
    if (target.source == ShaderWriteSource::Material) entry.name += '.';
    entry.name += target.property;
    entry.value.clear();
    return entry.value;
}

// Six significant digits, as printf's "%g" writes them.
void AppendNumber(std::string& text, float value) {
    char digits[32];
    auto written = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                 std::chars_format::general, 6);
    text.append(digits, written.ptr);
}

void AppendTuple(std::string& text, float a, float b, float c, float d) {
    text += '(';
    for (float component : {a, b, c}) {
        AppendNumber(text, component);
        text += ", ";
    }
    AppendNumber(text, d);
    text += ')';
}

void AppendVector(std::string& text, const core::Vector4& value) {
    AppendTuple(text, value.x, value.y, value.z, value.w);
}

bool Passes(ShaderWriteSource source, ShaderWriteFilter filter) {
    switch (filter) {
        case ShaderWriteFilter::Globals:
            return source == ShaderWriteSource::Global;
        case ShaderWriteFilter::Materials:
            return source == ShaderWriteSource::Material;
        case ShaderWriteFilter::All:
            return true;
    }
    return false;
}

}  // namespace

void ShaderWriteLog::Float(const ShaderWriteTarget& target, float value) {
    std::string& text = Begin(target);
    text += "float ";
    AppendNumber(text, value);
}

void ShaderWriteLog::Vector(const ShaderWriteTarget& target, const core::Vector4& value) {
    std::string& text = Begin(target);
    text += "vector ";
    AppendVector(text, value);
}

void ShaderWriteLog::Vectors(const ShaderWriteTarget& target, const std::vector<core::Vector4>& values) {
    std::string& text = Begin(target);
    text += "vectors [";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ", ";
        AppendVector(text, values[i]);
    }
    text += ']';
}

void ShaderWriteLog::Color(const ShaderWriteTarget& target, const core::Color& value) {
    std::string& text = Begin(target);
    text += "color ";
    AppendTuple(text, value.r, value.g, value.b, value.a);
}

void ShaderWriteLog::Matrix(const ShaderWriteTarget& target, const core::Matrix4x4& value) {
    std::string& text = Begin(target);
    text += "matrix (";
    for (int i = 0; i < 16; ++i) {
        if (i) text += ", ";
        AppendNumber(text, value[i]);
    }
    text += ')';
}

void ShaderWriteLog::Texture(const ShaderWriteTarget& target, const engine::Texture* texture) {
    std::string& text = Begin(target);
    text += "texture ";
    text += texture ? std::string_view(texture->Name()) : std::string_view("none");
}

void ShaderWriteLog::Keyword(const ShaderWriteTarget& target, bool enabled) {
    Begin(target) += enabled ? "keyword on" : "keyword off";
}

std::vector<ShaderGlobalWrite> ShaderWriteLog::FrameWrites(int64_t frame, ShaderWriteFilter filter) {
    std::vector<ShaderGlobalWrite> writes;
    if (frame < Time::FrameCount() - 1) return writes;
    for (const FrameEntries* kept : {&State().current, &State().previous}) {
        if (kept->frame != frame) continue;
        for (size_t i = 0; i < kept->count; ++i)
            if (Passes(kept->entries[i].source, filter)) writes.push_back(kept->entries[i]);
    }
    return writes;
}

void ShaderWriteLog::ResetForTests() { State() = LogState(); }

}  // namespace tarvix::engine
