/*
 * Stores six square pixel arrays and hands them out or replaces them one face at a time.
 * Construction fills all six at full size; afterwards SetPixels swaps in a whole face, and both
 * accessors send the face number through CheckedFace before indexing. The format is only recorded
 * and doesn't change how pixels are stored.
 */
#include "platform/engine/assets/Cubemap.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Cubemap, "Engine.Cubemap", Texture)

namespace {
// Returns the size so that the check can sit in the Texture initializer.
int32_t CheckedSize(int32_t size) {
    if (size < 1 || size > 16384) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a cubemap needs 1 to 16384 pixels a side, not " + std::to_string(size));
    }
    return size;
}
}  // namespace

// The size is checked before the asset registers.
Cubemap::Cubemap(int32_t size, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), CheckedSize(size), size), m_format(format) {
    for (std::vector<core::Color>& face : m_faces)
        face.assign(static_cast<size_t>(size) * static_cast<size_t>(size), core::Color(0, 0, 0, 0));
}

size_t Cubemap::CheckedFace(int32_t face) const {
    if (face < 0 || face > 5) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a cubemap has faces 0 to 5, not " + std::to_string(face));
    }
    return static_cast<size_t>(face);
}

// The reference is to the stored face itself, so a later SetPixels on that face changes what it
// shows.
const std::vector<core::Color>& Cubemap::GetPixels(int32_t face) const { return m_faces[CheckedFace(face)]; }

void Cubemap::SetPixels(int32_t face, std::vector<core::Color> pixels) {
    // The face is checked first, so a call with both a bad face and a bad count reports the face.
    size_t index = CheckedFace(face);
    size_t expected = static_cast<size_t>(Width()) * static_cast<size_t>(Width());
    // A cubemap of size 4 takes exactly 16 pixels. Throwing before the move leaves the old face in
    // place.
    if (pixels.size() != expected) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "a cubemap face of " + std::to_string(Width()) + " pixels a side needs " +
                                  std::to_string(expected) + " pixels, not " + std::to_string(pixels.size()));
    }
    m_faces[index] = std::move(pixels);
}

void Cubemap::ReleaseData() {
    // The six faces remain but are empty, so GetPixels on a valid face then returns an empty
    // vector.
    for (std::vector<core::Color>& face : m_faces) face.clear();
}

}  // namespace tarvix::engine
