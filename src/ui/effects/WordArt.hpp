// WordArt: letter spacing, a vertical colour gradient and a many-sample outline with a glow for text.
#pragma once

#include <cstdint>

#include "platform/core/Color.hpp"
#include "platform/core/Color32.hpp"
#include "platform/uikit/ShadowEffect.hpp"

namespace tarvix::ui {

// A shadow effect: the effect colour, distance and use-graphic-alpha switch are the shadow's. The
// mesh becomes (2X + 1) × (2Y + 1) copies of the text's triangle stream (X, Y the half sample
// counts): the samples at the offsets (distance.x / X × i, distance.y / Y × j) for i in −X..X and j in
// −Y..Y without (0, 0), in loop order, then the text itself. A sample with |i| = |j| = outlineCount
// takes the effect colour, every other the glow colour. Main thread only.
class WordArt final : public uikit::ShadowEffect {
    TARVIX_OBJECT(WordArt)

public:
    static constexpr int32_t maxHalfSampleCount = 10;

    WordArt() = default;

    int32_t HalfSampleCountX() const { return m_halfSampleCountX; }
    // Clamped to 1 … maxHalfSampleCount; marks the graphic's vertices changed.
    void SetHalfSampleCountX(int32_t count);
    int32_t HalfSampleCountY() const { return m_halfSampleCountY; }
    void SetHalfSampleCountY(int32_t count);

    void ModifyMesh(uikit::MeshBuilder& mesh) override;

    float textSpacing = 1;                               // extra x per character index within a line
    core::Color32 GradientTopColor{255, 255, 255, 255};  // colour at the top of the text
    core::Color32 GradientBottomColor{0, 0, 0, 255};     // colour at the bottom of the text
    int32_t m_halfSampleCountX = 1;                      // samples each side of the centre on x
    int32_t m_halfSampleCountY = 1;                      // samples each side of the centre on y
    int32_t outlineCount = 1;                            // the ring drawn in the effect colour
    core::Color guangyun{1, 1, 1, 1};                    // glow colour of every other sample

private:
    void AddSamples(std::vector<uikit::MeshVertex>& stream) const;
};

}  // namespace tarvix::ui
