// TextSpacing: letter spacing for the text component on the same object.
#pragma once

#include "platform/uikit/MeshEffect.hpp"

namespace tarvix::ui {

// Moves the n-th character of every line right by n × _textSpacing, in the mesh's own quad vertices.
// Without a text component it logs "Missing Text component" and leaves the mesh. Main thread only.
class TextSpacing final : public uikit::MeshEffect {
    TARVIX_OBJECT(TextSpacing)

public:
    TextSpacing() = default;

    void ModifyMesh(uikit::MeshBuilder& mesh) override;

    float _textSpacing = 1;  // extra x per character index within a line
};

}  // namespace tarvix::ui
