// RenderCalls: the log of camera renders and image copies, and the image copy itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvix::engine {

class Material;
class Texture;

// One logged call.
struct RenderCall {
    int64_t frame;     // Time::FrameCount() when made
    std::string text;  // what was done, as each caller words it
    friend bool operator==(const RenderCall&, const RenderCall&) = default;
};

// Nothing is drawn: each render and copy is a line in the log. The log keeps the calls of the
// current and the previous frame. Texture names appear as given, "none" for a null source and
// "screen" for a null destination. Main thread only.
class RenderCalls {
public:
    RenderCalls() = delete;

    // Logs "Blit <source> -> <destination>", followed by " <shader name> pass <pass>" with a material
    // (pass -1: every pass).
    static void Blit(Texture* source, Texture* destination, Material* material = nullptr, int32_t pass = -1);
    // Logs "CopyTexture <source> -> <destination>".
    static void CopyTexture(Texture* source, Texture* destination);
    static void Record(std::string text);
    // The calls made during that frame, in order.
    static std::vector<RenderCall> FrameCalls(int64_t frame);
    static void ResetForTests();

    // A number as the logs write it ("%g"), and four of them as "(a, b, c, d)".
    static std::string Number(float value);
    static std::string Tuple(float a, float b, float c, float d);
    // The log's name of a texture: its name, "none" for null.
    static std::string TextureName(const Texture* texture, const char* nullName = "none");
};

}  // namespace tarvix::engine
