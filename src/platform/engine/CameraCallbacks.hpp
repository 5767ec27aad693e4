// CameraCallbacks: what a behaviour hears of a camera's render.
#pragma once

namespace tarvix::engine {

class RenderTexture;

// A behaviour that also derives from this hears the renders of a camera on its own object, in this
// order: OnPreCull, OnPreRender, (every image filter's OnRenderImage), OnPostRender; and, when it
// sits on an object with a renderer the camera draws, OnWillRenderObject (Camera::Current() is the
// camera then). Disabled behaviours hear nothing.
class CameraCallbacks {
public:
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnWillRenderObject() {}

protected:
    ~CameraCallbacks() = default;
};

// A behaviour on a camera's object that also derives from this filters the rendered image: it gets
// the image as `source` and writes `destination` (null: the screen). Several filters chain in
// component order through temporary textures, which go back to the pool in the same render.
class RenderImageFilter {
public:
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;

protected:
    ~RenderImageFilter() = default;
};

}  // namespace tarvix::engine
