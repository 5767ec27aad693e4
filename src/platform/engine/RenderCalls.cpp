/*
 * Turns image copies and other render calls into lines of text instead of drawing. Blit and
 * CopyTexture word their lines and hand them to Record, which stamps each with the current frame
 * and drops old ones; FrameCalls reads them back by frame.
 */
#include "platform/engine/RenderCalls.hpp"

#include <cstdio>

#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::engine {

namespace {
std::vector<RenderCall>& Log() {
    // Never freed, so the log stays usable while other statics are destroyed at exit.
    static auto* log = new std::vector<RenderCall>();  // main thread only
    return *log;
}
}  // namespace

std::string RenderCalls::Number(float value) {
    char text[32];
    // Keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06", well within
    // the buffer.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string RenderCalls::Tuple(float a, float b, float c, float d) {
    return "(" + Number(a) + ", " + Number(b) + ", " + Number(c) + ", " + Number(d) + ")";
}

std::string RenderCalls::TextureName(const Texture* texture, const char* nullName) {
    return texture ? texture->Name() : nullName;
}

void RenderCalls::Blit(Texture* source, Texture* destination, Material* material, int32_t pass) {
    std::string text = "Blit " + TextureName(source) + " -> " + TextureName(destination, "screen");
    if (material) text += " " + material->ShaderName() + " pass " + std::to_string(pass);
    Record(std::move(text));
}

void RenderCalls::CopyTexture(Texture* source, Texture* destination) {
    Record("CopyTexture " + TextureName(source) + " -> " + TextureName(destination));
}

void RenderCalls::Record(std::string text) {
    int64_t frame = Time::FrameCount();
    // At frame 10 this drops calls made before frame 9. It runs only when a call is recorded, so
    // older calls remain until the next one.
    std::erase_if(Log(), [frame](const RenderCall& call) { return call.frame < frame - 1; });
    Log().push_back({frame, std::move(text)});
}

std::vector<RenderCall> RenderCalls::FrameCalls(int64_t frame) {
    std::vector<RenderCall> calls;
    for (const RenderCall& call : Log())
        if (call.frame == frame) calls.push_back(call);
    return calls;
}

void RenderCalls::ResetForTests() { Log().clear(); }

}  // namespace tarvix::engine
