// EngineRenderWrappers: shaders and the global shader store, meshes, mesh filters, mesh renderers and
// lights.
//
// Script names (Engine.*):
//   Shader: Find(name), PropertyToID(name), WarmupAllShaders(), isSupported;
//     SetGlobalFloat/GetGlobalFloat, SetGlobalVector/GetGlobalVector, SetGlobalColor/GetGlobalColor,
//     SetGlobalTexture/GetGlobalTexture (name first), EnableKeyword/DisableKeyword/IsKeywordEnabled
//     (global keywords), GetFrameWrites(frame): the global writes of that frame in order, each the
//     text "<name> <value>" as ShaderGlobalWrite describes the value ("FrameTime float 1.5",
//     "SHADOW_ON keyword on"); GetFrameLog(frame, filter): the same for "globals", "materials"
//     ("DaySky._TintColor color (1, 1, 1, 1)") or "all" of them in their order.
//   Mesh: Mesh(), vertexCount, vertices (array of Vector3), triangles (array of integers), Clear(),
//     MarkDynamic().
//   MeshFilter: sharedMesh (read and write), mesh (the filter's own copy, made on first read).
//   Renderer (and so MeshRenderer): sharedMaterial (read and write), material (the renderer's own
//     copy, made on first read); MeshRenderer adds nothing.
//   Light: the type alone, for the lighting components' light fields (scripts add and hand it).
// The camera's render members (EngineWorldWrappers.cpp) and RenderTexture.outstandingCount
// (EngineStateWrappers.cpp) are listed in docs/rendering.md with these.
#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binding/Bind.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/MeshFilter.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/assets/Shader.hpp"

namespace tarvix::bridge {

namespace {

using engine::Mesh;
using engine::MeshFilter;
using engine::Shader;
using engine::ShaderGlobals;

core::Ref<Shader> findShader(const std::string& name) { return Shader::Find(name); }
int32_t propertyToId(const std::string& name) { return Shader::PropertyToID(name); }
bool isSupported(const Shader& shader) { return shader.IsSupported(); }

void setGlobalFloat(const std::string& name, float value) { ShaderGlobals::SetFloat(name, value); }
float getGlobalFloat(const std::string& name) { return ShaderGlobals::GetFloat(name); }
void setGlobalVector(const std::string& name, const core::Vector4& value) {
    ShaderGlobals::SetVector(name, value);
}
core::Vector4 getGlobalVector(const std::string& name) { return ShaderGlobals::GetVector(name); }
void setGlobalColor(const std::string& name, const core::Color& value) {
    ShaderGlobals::SetColor(name, value);
}
core::Color getGlobalColor(const std::string& name) { return ShaderGlobals::GetColor(name); }
void setGlobalTexture(const std::string& name, engine::Texture* texture) {
    ShaderGlobals::SetTexture(name, core::Ref<engine::Texture>(texture));
}
engine::Texture* getGlobalTexture(const std::string& name) { return ShaderGlobals::GetTexture(name); }
void enableKeyword(const std::string& keyword) { ShaderGlobals::EnableKeyword(keyword); }
void disableKeyword(const std::string& keyword) { ShaderGlobals::DisableKeyword(keyword); }
bool isKeywordEnabled(const std::string& keyword) { return ShaderGlobals::IsKeywordEnabled(keyword); }

core::Ref<core::Array<std::string>> writeTexts(int64_t frame, engine::ShaderWriteFilter filter) {
    std::vector<engine::ShaderGlobalWrite> writes = ShaderGlobals::FrameWrites(frame, filter);
    auto texts = core::MakeRef<core::Array<std::string>>(static_cast<int32_t>(writes.size()));
    for (size_t i = 0; i < writes.size(); ++i)
        (*texts)[static_cast<int32_t>(i)] = writes[i].name + " " + writes[i].value;
    return texts;
}

core::Ref<core::Array<std::string>> frameWrites(int64_t frame) {
    return writeTexts(frame, engine::ShaderWriteFilter::Globals);
}

core::Ref<core::Array<std::string>> frameLog(int64_t frame, const std::string& filter) {
    if (filter == "globals") return writeTexts(frame, engine::ShaderWriteFilter::Globals);
    if (filter == "materials") return writeTexts(frame, engine::ShaderWriteFilter::Materials);
    if (filter == "all") return writeTexts(frame, engine::ShaderWriteFilter::All);
    throw core::Exception(core::ExceptionKind::Argument,
                          "unknown write filter '" + filter + "' (globals, materials or all)");
}

template <class T>
core::Ref<core::Array<T>> toArray(const std::vector<T>& values) {
    auto array = core::MakeRef<core::Array<T>>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}

template <class T>
std::vector<T> fromArray(const core::Array<T>* array) {
    std::vector<T> values;
    for (int32_t i = 0; array && i < array->Length(); ++i) values.push_back((*array)[i]);
    return values;
}

core::Ref<Mesh> newMesh() { return core::MakeRef<Mesh>(); }
core::Ref<core::Array<core::Vector3>> vertices(const Mesh& mesh) { return toArray(mesh.Vertices()); }
void setVertices(Mesh& mesh, core::Array<core::Vector3>* values) { mesh.SetVertices(fromArray(values)); }
core::Ref<core::Array<int32_t>> triangles(const Mesh& mesh) { return toArray(mesh.Triangles()); }
void setTriangles(Mesh& mesh, core::Array<int32_t>* values) { mesh.SetTriangles(fromArray(values)); }

Mesh* sharedMesh(const MeshFilter& filter) { return filter.SharedMesh(); }
void setSharedMesh(MeshFilter& filter, Mesh* mesh) { filter.SetSharedMesh(core::Ref<Mesh>(mesh)); }
Mesh* ownMesh(MeshFilter& filter) { return filter.OwnMesh(); }

}  // namespace

void regShader(lua_State* L) {
    ClassBinder<Shader>(L, "Engine.Shader")
        .staticMethod<"Find", &findShader>()
        .staticMethod<"PropertyToID", &propertyToId>()
        .staticMethod<"WarmupAllShaders", &Shader::WarmupAllShaders>()
        .staticMethod<"SetGlobalFloat", &setGlobalFloat>()
        .staticMethod<"GetGlobalFloat", &getGlobalFloat>()
        .staticMethod<"SetGlobalVector", &setGlobalVector>()
        .staticMethod<"GetGlobalVector", &getGlobalVector>()
        .staticMethod<"SetGlobalColor", &setGlobalColor>()
        .staticMethod<"GetGlobalColor", &getGlobalColor>()
        .staticMethod<"SetGlobalTexture", &setGlobalTexture>()
        .staticMethod<"GetGlobalTexture", &getGlobalTexture>()
        .staticMethod<"EnableKeyword", &enableKeyword>()
        .staticMethod<"DisableKeyword", &disableKeyword>()
        .staticMethod<"IsKeywordEnabled", &isKeywordEnabled>()
        .staticMethod<"GetFrameWrites", &frameWrites>()
        .staticMethod<"GetFrameLog", &frameLog>()
        .property<"isSupported", &isSupported>()
        .end();
}

void regMesh(lua_State* L) {
    ClassBinder<Mesh>(L, "Engine.Mesh")
        .property<"vertexCount", &Mesh::VertexCount>()
        .property<"vertices", &vertices, &setVertices>()
        .property<"triangles", &triangles, &setTriangles>()
        .method<"Clear", &Mesh::Clear>()
        .method<"MarkDynamic", &Mesh::MarkDynamic>()
        .constructor<&newMesh>()
        .end();
}

void regMeshFilter(lua_State* L) {
    ClassBinder<MeshFilter>(L, "Engine.MeshFilter")
        .property<"sharedMesh", &sharedMesh, &setSharedMesh>()
        .property<"mesh", &ownMesh>()
        .end();
}

void regMeshRenderer(lua_State* L) { ClassBinder<engine::MeshRenderer>(L, "Engine.MeshRenderer").end(); }

void regLight(lua_State* L) { ClassBinder<engine::Light>(L, "Engine.Light").end(); }

}  // namespace tarvix::bridge
