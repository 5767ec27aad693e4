/*
 * Feeds the values for box-projected cubemap reflections into shared materials. A maker turns its
 * position and size into a centre and two corners; BoxProjectReflect and SetBoxProjectReflectData
 * look up their own renderer's material in each Update and have the maker write the box into it.
 * RenderCubeMap works apart from them and supplies only a cubemap, under the same "_Cube" name
 * that SetBoxProjectReflectData sets once in Start.
 */
#include "world/lighting/BoxProjectReflect.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(BoxProjectReflectMaker, "BoxProjectReflectMaker", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(BoxProjectReflect, "BoxProjectReflect", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(SetBoxProjectReflectData, "SetBoxProjectReflectData", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(RenderCubeMap, "RenderCubeMap", engine::ScriptBehaviour)

namespace {
constexpr const char* kKeyword = "BOX_PROJECT_SKY_BOX";

// The slot is a cache: an empty one, or one whose renderer has been destroyed, is filled again
// from the owner's components. Returns null when there is no renderer, so callers must test the
// result.
engine::Material* MaterialOf(core::Ref<engine::Renderer>& slot, const engine::Component& owner) {
    if (!slot || !engine::EngineObject::IsAlive(slot.get())) slot = owner.GetComponent<engine::Renderer>();
    return slot ? slot->SharedMaterial() : nullptr;
}
}  // namespace

// Uses position and scale only, so rotation has no effect on the box. With scale (10, 10, 10) at
// (2, 0, 0), half is 5, boxMin is (-3, -5, -5, 1) and boxMax is (7, 5, 5, 1).
void BoxProjectReflectMaker::WriteBox(engine::Material& material) const {
    const core::Vector3 p = GetTransform()->Position();
    const core::Vector3 half = scale * 0.5f;
    material.SetVector("cubemapCenter", {p.x, p.y, p.z, 1});
    material.SetVector("boxMin", {p.x - half.x, p.y - half.y, p.z - half.z, 1});
    material.SetVector("boxMax", {p.x + half.x, p.y + half.y, p.z + half.z, 1});
}

void BoxProjectReflectMaker::Update() {
    if (!cam) {
        auto object = core::MakeRef<engine::GameObject>("BoxProjectReflectCamera");
        object->SetHideFlags(engine::hide_flags::kHideAndDoNotSave);
        cam = object->AddComponent<engine::Camera>();
        cam->SetAllowHDR(false);
        cam->SetAllowMSAA(false);
        // A disabled camera draws nothing by itself; it renders only when asked to.
        cam->SetEnabled(false);
        object->GetTransform()->SetParent(GetTransform(), false);
        object->GetTransform()->SetLocalPosition(core::Vector3::Zero());
        object->GetTransform()->SetForward(core::Vector3::Forward());
    }
    GetTransform()->SetForward(core::Vector3::Forward());
}

engine::Material* BoxProjectReflect::SharedMaterial() { return MaterialOf(mr, *this); }

void BoxProjectReflect::Update() {
    engine::Material* material = SharedMaterial();
    if (!material) return;
    if (!maker || !engine::EngineObject::IsAlive(maker.get())) {
        material->DisableKeyword(kKeyword);
        return;
    }
    material->EnableKeyword(kKeyword);
    maker->WriteBox(*material);
}

// The keyword lives on the shared material, which can outlast this component, so it has to be
// switched off here.
void BoxProjectReflect::OnDestroy() {
    if (engine::Material* material = SharedMaterial()) material->DisableKeyword(kKeyword);
}

void SetBoxProjectReflectData::Start() {
    mr = GetComponent<engine::Renderer>();
    if (mr && mr->SharedMaterial()) mr->SharedMaterial()->SetTexture("_Cube", cube);
}

void SetBoxProjectReflectData::Update() {
    engine::Material* material = MaterialOf(mr, *this);
    if (material && maker && engine::EngineObject::IsAlive(maker.get())) maker->WriteBox(*material);
}

void RenderCubeMap::Start() {
    mCamera = GetComponent<engine::Camera>();
    r = GetComponent<engine::Renderer>();
    cube = core::MakeRef<engine::RenderTexture>(128, 128, 0, engine::RenderTextureFormat::ARGB32);
    cube->SetName("RenderCubeMap");
    cube->SetDimension(engine::TextureDimension::Cube);
    cube->SetUseMipMap(false);
}

void RenderCubeMap::Update() {
    if (!mCamera || !r) return;
    // Hidden for the capture, otherwise the mesh around the camera would appear in its own
    // reflection.
    r->SetEnabled(false);
    mCamera->RenderToCubemap(cube.get());
    r->SetEnabled(true);
    if (engine::Material* material = r->SharedMaterial()) material->SetTexture("_Cube", cube);
}

}  // namespace tarvix::world
