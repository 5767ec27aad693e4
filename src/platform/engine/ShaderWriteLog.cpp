/*
 * Keeps shader writes as plain numbers in per-frame buffers and turns them into text only when
 * FrameWrites reads them. Each write function calls Begin, which moves the buffers on if
 * Time::FrameCount() has changed, and then fills in the record it gets back. Two buffers trade the
 * roles of current and previous frame, so their memory is reused. Only writes move the buffers; a
 * read leaves them alone and has to judge the age of a frame itself.
 */
#include "platform/engine/ShaderWriteLog.hpp"

#include <charconv>
#include <utility>

#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

namespace {

enum class ValueKind : uint8_t {
    Float,
    Vector,
    Vectors,
    Color,
    Matrix,
    Texture,
    NoTexture,
    KeywordOn,
    KeywordOff
};

// A write as it was made; its text is written only when the log is read.
struct Record {
    ShaderWriteSource source = ShaderWriteSource::Global;
    ValueKind kind = ValueKind::Float;
    std::string name;            // "<property>" or "<material>.<property>"
    // Meaningful only for ValueKind::Texture: Begin does not clear it, so a reused record of
    // another kind may still carry an old name.
    std::string texture;         // the texture's name at the time of the write
    std::vector<float> numbers;  // the value's numbers in their text order
};

// One frame's records; those past `count` are spare, kept for their memory.
struct FrameRecords {
    int64_t frame = -1;
    size_t count = 0;
    std::vector<Record> records;

    // Resets the count but leaves the records in place, so their strings and vectors keep their
    // capacity for the new frame.
    void Restart(int64_t newFrame) {
        frame = newFrame;
        count = 0;
    }
};

struct LogState {
    FrameRecords current;
    FrameRecords previous;
};

LogState& State() {
    static auto* state = new LogState();  // main thread only
    return *state;
}

// Moves the buffers on to `frame`: the current one becomes the previous one when it holds the frame
// just before, and otherwise both restart empty.
void MoveTo(LogState& log, int64_t frame) {
    // The swap comes first so that the finished frame is in `previous` when it is tested. Going
    // from frame 7 to 8, `previous` then holds 7 and is kept; going from 7 to 10, it holds 7 where
    // 9 is expected, so it restarts as an empty frame 9.
    std::swap(log.current, log.previous);
    if (log.previous.frame != frame - 1) log.previous.Restart(frame - 1);
    log.current.Restart(frame);
}

// A new record of the current frame naming the target, of that kind and with no numbers.
Record& Begin(const ShaderWriteTarget& target, ValueKind kind) {
    LogState& log = State();
    int64_t frame = Time::FrameCount();
    // The change of frame is noticed at the first write of a frame, so frames without writes never
    // touch the buffers.
    if (log.current.frame != frame) MoveTo(log, frame);
    FrameRecords& current = log.current;
    // Grows only when no spare record is left. Growth may relocate the records, so the reference
    // returned here must not be used after another Begin.
    if (current.count == current.records.size()) current.records.emplace_back();
    Record& record = current.records[current.count++];
    record.source = target.source;
    record.kind = kind;
    // A material "Water" with property "_Tint" gives "Water._Tint". The dot depends on the source
    // and not on the text, so a material with an empty name still gives "._Tint".
    record.name.assign(target.material);
    if (target.source == ShaderWriteSource::Material) record.name += '.';
    record.name += target.property;
    record.numbers.clear();
    return record;
}

void AddVector(std::vector<float>& numbers, const core::Vector4& value) {
    numbers.insert(numbers.end(), {value.x, value.y, value.z, value.w});
}

// Six significant digits, as the render-call log writes them.
void AppendNumber(std::string& text, float value) { text += RenderCalls::Number(value); }

// "(a, b, …)" of `count` numbers from `first`.
void AppendTuple(std::string& text, const float* first, size_t count) {
    text += '(';
    for (size_t i = 0; i < count; ++i) {
        if (i) text += ", ";
        AppendNumber(text, first[i]);
    }
    text += ')';
}

// Relies on each write function having stored the right number of values for its kind: 1 for a
// float, 4 for a vector or colour, 16 for a matrix and a multiple of 4 for an array. A new kind
// needs its case here as well as its write function.
std::string ValueText(const Record& record) {
    const std::vector<float>& numbers = record.numbers;
    std::string text;
    switch (record.kind) {
        case ValueKind::Float:
            text = "float ";
            AppendNumber(text, numbers[0]);
            break;
        case ValueKind::Vector:
            text = "vector ";
            AppendTuple(text, numbers.data(), 4);
            break;
        case ValueKind::Color:
            text = "color ";
            AppendTuple(text, numbers.data(), 4);
            break;
        case ValueKind::Matrix:
            text = "matrix ";
            AppendTuple(text, numbers.data(), 16);
            break;
        case ValueKind::Vectors:
            text = "vectors [";
            // Steps four numbers at a time: eight numbers 1 to 8 give "vectors [(1, 2, 3, 4), (5,
            // 6, 7, 8)]", and an empty array gives "vectors []".
            for (size_t i = 0; i < numbers.size(); i += 4) {
                if (i) text += ", ";
                AppendTuple(text, numbers.data() + i, 4);
            }
            text += ']';
            break;
        case ValueKind::Texture:
            text = "texture " + record.texture;
            break;
        case ValueKind::NoTexture:
            text = "texture none";
            break;
        case ValueKind::KeywordOn:
            text = "keyword on";
            break;
        case ValueKind::KeywordOff:
            text = "keyword off";
            break;
    }
    return text;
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
    // Reached only when the filter holds a value outside its enumerators.
    return false;
}

}  // namespace

void ShaderWriteLog::Float(const ShaderWriteTarget& target, float value) {
    Begin(target, ValueKind::Float).numbers.push_back(value);
}

void ShaderWriteLog::Vector(const ShaderWriteTarget& target, const core::Vector4& value) {
    AddVector(Begin(target, ValueKind::Vector).numbers, value);
}

void ShaderWriteLog::Vectors(const ShaderWriteTarget& target, const std::vector<core::Vector4>& values) {
    std::vector<float>& numbers = Begin(target, ValueKind::Vectors).numbers;
    for (const core::Vector4& value : values) AddVector(numbers, value);
}

void ShaderWriteLog::Color(const ShaderWriteTarget& target, const core::Color& value) {
    std::vector<float>& numbers = Begin(target, ValueKind::Color).numbers;
    numbers.insert(numbers.end(), {value.r, value.g, value.b, value.a});
}

void ShaderWriteLog::Matrix(const ShaderWriteTarget& target, const core::Matrix4x4& value) {
    std::vector<float>& numbers = Begin(target, ValueKind::Matrix).numbers;
    for (int i = 0; i < 16; ++i) numbers.push_back(value[i]);
}

void ShaderWriteLog::Texture(const ShaderWriteTarget& target, const engine::Texture* texture) {
    // Null has its own kind because there is no name to take from it.
    if (!texture) {
        Begin(target, ValueKind::NoTexture);
        return;
    }
    // The name is copied, so the record does not depend on the texture living until the log is
    // read.
    Begin(target, ValueKind::Texture).texture.assign(texture->Name());
}

void ShaderWriteLog::Keyword(const ShaderWriteTarget& target, bool enabled) {
    Begin(target, enabled ? ValueKind::KeywordOn : ValueKind::KeywordOff);
}

std::vector<ShaderGlobalWrite> ShaderWriteLog::FrameWrites(int64_t frame, ShaderWriteFilter filter) {
    std::vector<ShaderGlobalWrite> writes;
    // Needed because the buffers may be out of date: if the last write was in frame 5 and it is
    // now frame 9, `current` still holds frame 5, and this test (5 < 8) keeps it from being
    // returned.
    if (frame < Time::FrameCount() - 1) return writes;
    // Once writing has begun the two buffers hold different frames, so at most one matches and its
    // records come out in the order they were written.
    for (const FrameRecords* kept : {&State().current, &State().previous}) {
        if (kept->frame != frame) continue;
        for (size_t i = 0; i < kept->count; ++i) {
            const Record& record = kept->records[i];
            if (Passes(record.source, filter))
                writes.push_back({frame, record.name, ValueText(record), record.source});
        }
    }
    return writes;
}

// Replaces both buffers, which also gives up the memory they had kept for reuse.
void ShaderWriteLog::ResetForTests() { State() = LogState(); }

}  // namespace tarvix::engine
