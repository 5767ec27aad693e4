// UIImageMirror: doubles an image with its reflection beyond its right or top edge.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Type.hpp"
#include "platform/uikit/MeshEffect.hpp"

namespace tarvix::ui {

enum class eMirrorType : int32_t {
    eHor = 0,  // mirrored to the right
    eVer = 1,  // mirrored upwards
};
TARVIX_DECLARE_TYPE(eMirrorType);

// On a simple or sliced image, or a raw image, the mesh gets a copy of every vertex reflected at the
// rectangle's right (or top) edge, with the same colour and texture coordinates, so the drawn area
// is twice the rectangle. Other graphics keep their mesh. Main thread only.
class UIImageMirror final : public uikit::MeshEffect {
    TARVIX_OBJECT(UIImageMirror)

public:
    UIImageMirror() = default;

    void ModifyMesh(uikit::MeshBuilder& mesh) override;

    // Appends the reflected copy of every vertex of mVerts.
    void Mirror();
    // Two triangles for every four vertices of mVerts.
    void SetIndice();
    // Pulls the texture coordinates of the far vertices in by 1.5 screen pixels.
    void FixUV();
    void DrawSimple();
    void DrawSliced();

    eMirrorType mMirrorType = eMirrorType::eHor;  // the side the reflection goes to
    std::vector<uikit::MeshVertex> mVerts;        // the vertices of the last build
    std::vector<int32_t> mIndices;                // three per triangle of mVerts
    uikit::MeshVertex mVertex;                    // scratch vertex

protected:
    void Awake() override { mMirrorType = eMirrorType::eHor; }

private:
    bool Mirrors() const;
};

}  // namespace tarvix::ui
