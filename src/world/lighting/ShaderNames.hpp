// ShaderNames: the names of the game's shaders, in catalogue order.
#pragma once

#include <string_view>

namespace tarvix::world::shader_names {

// The game's own shaders are under "Brannoc/", the character BRDF shaders under "Vrx/Charactors/" and
// the terrain pack's under "TA/T4MShaders/ShaderModel3/Diffuse/"; the rest are the engine's standard
// names. Nothing reads them but the two UI materials of ShaderManager.
inline constexpr std::string_view ShaderUnlitTexture = "Unlit/Texture";
// These views point at string literals, which live for the whole program, so a view can be kept or
// passed on without copying.
inline constexpr std::string_view ShaderUnlitColor = "Unlit/Color";
// Not the same shader name as ShaderT4M4's near namesake ShaderTAT4M4, which lies in the terrain
// pack's folder.
inline constexpr std::string_view ShaderT4M4 = "Brannoc/T4M4";
inline constexpr std::string_view ShaderImageEffectGray = "Brannoc/ImageEffectGray";
inline constexpr std::string_view ShaderImageEffectBloom = "Brannoc/ImageEffectBloom";
// Read by GetMaterialUIGray. The text must match a name the engine can find, or FindShader logs an
// error and answers null.
inline constexpr std::string_view ShaderUIImageGray = "Brannoc/UIImageGray";
inline constexpr std::string_view ShaderUIImageRT = "Brannoc/UIImageRT";
// The UI particle names are separate from ParticlesAdditive and ParticlesAlphaBlended below, which
// have no "Brannoc/UI" part.
inline constexpr std::string_view ShaderUIParticlesAdditive = "Brannoc/UIParticlesAdditive";
inline constexpr std::string_view ShaderUIParticlesAlphaBlend = "Brannoc/UIParticlesAlphaBlend";
// Read by GetMaterialUIFocusMask, under the same matching rule as ShaderUIImageGray.
inline constexpr std::string_view ShaderUIFocusMask = "Brannoc/UIFocusMask";
// For names under "Brannoc/" the constant is "Shader" plus the last path part, so
// "Brannoc/CharacterLow" is ShaderCharacterLow. BrannocLiuGuang is the exception.
inline constexpr std::string_view ShaderCharacter = "Brannoc/Character";
inline constexpr std::string_view ShaderCharacterLow = "Brannoc/CharacterLow";
inline constexpr std::string_view ShaderCharacterCombine = "Brannoc/CharacterCombine";
inline constexpr std::string_view ShaderCharacterCombineLow = "Brannoc/CharacterCombineLow";
inline constexpr std::string_view ShaderCharacterCombineShow = "Brannoc/CharacterCombineShow";
inline constexpr std::string_view ShaderCharacterShow = "Brannoc/CharacterShow";
inline constexpr std::string_view ShaderCharacterLowShow = "Brannoc/CharacterLowShow";
// The one character entry that joins Transparent with Show; it exists here only in the Low form.
inline constexpr std::string_view ShaderCharacterLowTransparentShow = "Brannoc/CharacterLowTransparentShow";
inline constexpr std::string_view ShaderCharacterShadowCast = "Brannoc/CharacterShadowCast";
inline constexpr std::string_view ShaderCharacterTransparent = "Brannoc/CharacterTransparent";
inline constexpr std::string_view ShaderCharacterCombineTransparent = "Brannoc/CharacterCombineTransparent";
// The PBR group has plain, Combine, CombineShow and Show entries, but no Low or Transparent ones.
inline constexpr std::string_view ShaderCharacterPBR = "Brannoc/CharacterPBR";
inline constexpr std::string_view ShaderCharacterPBRCombine = "Brannoc/CharacterPBRCombine";
inline constexpr std::string_view ShaderCharacterPBRCombineShow = "Brannoc/CharacterPBRCombineShow";
inline constexpr std::string_view ShaderCharacterPBRShow = "Brannoc/CharacterPBRShow";
inline constexpr std::string_view ShaderCharacterTransparentCutout = "Brannoc/CharacterTransparentCutout";
// The path says "Charactors" and "Char-", while the constants say Character. Lookup goes by the
// text, so the path spelling must stay as the shader has it.
inline constexpr std::string_view ShaderCharacterBRDF = "Vrx/Charactors/Char-BRDF";
inline constexpr std::string_view ShaderCharacterBRDFLocal = "Vrx/Charactors/Char-BRDFLocal";
inline constexpr std::string_view ShaderCharacterBRDFCombine = "Vrx/Charactors/Char-BRDFCombine";
inline constexpr std::string_view ShaderCharacterBRDFCombineLocal = "Vrx/Charactors/Char-BRDFCombineLocal";
// Within the BRDF group only the Combine form has a Transparent entry.
inline constexpr std::string_view ShaderCharacterBRDFCombineTransparent =
    "Vrx/Charactors/Char-BRDFCombineTransparent";
inline constexpr std::string_view ShaderTerrain3 = "Brannoc/Terrain3";
inline constexpr std::string_view ShaderTerrain2 = "Brannoc/Terrain2";
inline constexpr std::string_view ShaderShadowTerrain = "Brannoc/ShadowTerrain";
inline constexpr std::string_view ShaderShadowDiffuse = "Brannoc/ShadowDiffuse";
// Several entries end in "Diffuse" and differ only in their folder: compare ShaderLegacyDiffuse,
// ShaderDiffuse and TADiffuse. The full path selects the shader, so they are not interchangeable.
inline constexpr std::string_view ShaderMobileDiffuse = "Mobile/Diffuse";
inline constexpr std::string_view ShaderLegacyDiffuse = "Legacy Shaders/Diffuse";
inline constexpr std::string_view ShaderShadowTransparent = "Brannoc/ShadowTransparent";
// Here "Transparent" is a folder and the last part is "Diffuse", unlike ShaderUnlitTransparent,
// where it is the shader's own name.
inline constexpr std::string_view ShaderLegacyTransparent = "Legacy Shaders/Transparent/Diffuse";
inline constexpr std::string_view ShaderShadowCutout = "Brannoc/ShadowCutout";
inline constexpr std::string_view ShaderDiffuse = "Brannoc/Diffuse";
inline constexpr std::string_view ShaderCutout = "Brannoc/Cutout";
inline constexpr std::string_view ShaderEmissive = "Brannoc/Emissive";
inline constexpr std::string_view ShaderEmissiveCutout = "Brannoc/EmissiveCutout";
inline constexpr std::string_view ShaderTransparent = "Brannoc/Transparent";
inline constexpr std::string_view ShaderUnlitTransparent = "Unlit/Transparent";
// Same text as LegacyShadersTransparentCutoutDiffuse below. The cache in ShaderManager is keyed by
// text, so both constants would share one entry; a change to one needs the same change to the
// other.
inline constexpr std::string_view ShaderLegacyCutout = "Legacy Shaders/Transparent/Cutout/Diffuse";
inline constexpr std::string_view ShaderTree = "Brannoc/Tree";
// Base, Cutout, Terrain and Tree entries; the BumpedSpecular group repeats these four and adds
// Transparent and CutoutFlapDock.
inline constexpr std::string_view ShaderPBR = "Brannoc/PBR";
inline constexpr std::string_view ShaderPBRCutout = "Brannoc/PBRCutout";
inline constexpr std::string_view ShaderPBRTerrain = "Brannoc/PBRTerrain";
inline constexpr std::string_view ShaderPBRTree = "Brannoc/PBRTree";
inline constexpr std::string_view ShaderBumpedSpecular = "Brannoc/BumpedSpecular";
inline constexpr std::string_view ShaderBumpedSpecularCutout = "Brannoc/BumpedSpecularCutout";
inline constexpr std::string_view ShaderBumpedSpecularTerrain = "Brannoc/BumpedSpecularTerrain";
inline constexpr std::string_view ShaderBumpedSpecularTree = "Brannoc/BumpedSpecularTree";
inline constexpr std::string_view ShaderBumpedSpecularTransparent = "Brannoc/BumpedSpecularTransparent";
inline constexpr std::string_view ShaderSpecularSimulate = "Brannoc/SpecularSimulate";
inline constexpr std::string_view ShaderSpecularSimulateTerrain = "Brannoc/SpecularSimulateTerrain";
inline constexpr std::string_view ShaderBumpedSpecularCutoutFlapDock = "Brannoc/BumpedSpecularCutoutFlapDock";
inline constexpr std::string_view ShaderFlapDock = "Brannoc/FlapDock";
// The spaces are part of the name. The same text appears again as
// TAT4MShadersShaderModel3DiffuseT4M3TexturesBumpARMSimple, so keep the two equal.
inline constexpr std::string_view ShaderTAT4M3 =
    "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures Bump ARM Simple";
// This one says "PBR" where the three-texture name says "ARM", so changing the digit alone does
// not turn one into the other. Its twin is
// TAT4MShadersShaderModel3DiffuseT4M4TexturesBumpPBRSimple.
inline constexpr std::string_view ShaderTAT4M4 =
    "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures Bump PBR Simple";
inline constexpr std::string_view ShaderTAAOSpecular = "TA/AOSpecular";
// Without the "Legacy Shaders/" prefix this is a different key from
// LegacyShadersParticlesAdditive, and the two would be looked up and cached separately.
inline constexpr std::string_view ParticlesAdditive = "Particles/Additive";
inline constexpr std::string_view ParticlesAlphaBlended = "Particles/Alpha Blended";
// Each of the two XuLie names has a UI counterpart, with "UI" placed before XuLie.
inline constexpr std::string_view ShaderXuLieAdditive = "Brannoc/XuLieAdditive";
inline constexpr std::string_view ShaderXuLieAlphaBlend = "Brannoc/XuLieAlphaBlend";
inline constexpr std::string_view ShaderUIXuLieAdditive = "Brannoc/UIXuLieAdditive";
inline constexpr std::string_view ShaderUIXuLieAlphaBlend = "Brannoc/UIXuLieAlphaBlend";
// From here on a constant is its path with slashes and spaces dropped and no "Shader" prefix:
// "TA/SceneTree" becomes TASceneTree.
inline constexpr std::string_view TABumpedAOSpecular = "TA/BumpedAOSpecular";
inline constexpr std::string_view TABumpedAOSpecularAlpha = "TA/BumpedAOSpecularAlpha";
inline constexpr std::string_view TADiffuse = "TA/Diffuse";
inline constexpr std::string_view TASceneTree = "TA/SceneTree";
inline constexpr std::string_view TACutoutSoftEdge = "TA/CutoutSoftEdge";
inline constexpr std::string_view TAT4MShadersShaderModel3DiffuseT4M3TexturesBumpARMSimple =
    "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures Bump ARM Simple";
// This text is a prefix of the "Bump ARM Simple" name above, yet a shader name of its own, since
// lookup takes the whole string.
inline constexpr std::string_view TAT4MShadersShaderModel3DiffuseT4M3Textures =
    "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures";
inline constexpr std::string_view TAT4MShadersShaderModel3DiffuseT4M4TexturesBumpPBRSimple =
    "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures Bump PBR Simple";
inline constexpr std::string_view TAT4MShadersShaderModel3DiffuseT4M4Textures =
    "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures";
inline constexpr std::string_view LegacyShadersTransparentCutoutDiffuse =
    "Legacy Shaders/Transparent/Cutout/Diffuse";
inline constexpr std::string_view LegacyShadersParticlesAdditive = "Legacy Shaders/Particles/Additive";
inline constexpr std::string_view LegacyShadersParticlesAlphaBlended =
    "Legacy Shaders/Particles/Alpha Blended";
inline constexpr std::string_view TASceneGrassSp = "TA/SceneGrassSp";
inline constexpr std::string_view BrannocLiuGuang = "Brannoc/LiuGuang";
inline constexpr std::string_view TACutoutSoftEdgeBump = "TA/CutoutSoftEdgeBump";
inline constexpr std::string_view TAAlphaBlendEdgeBum = "TA/AlphaBlendEdgeBum";

}  // namespace tarvix::world::shader_names
