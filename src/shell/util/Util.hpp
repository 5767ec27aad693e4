// Util: the static utility library of scripts and every subsystem. The operations are grouped by
// concern over several sources: UtilHierarchy (scene hierarchy, components, layers, creation),
// UtilTransforms (tolerances, parking, component-wise placement, plane geometry, input), UtilRects
// (UI rectangles, camera views, containment, ray casts), UtilCanvas (screen positions over canvases,
// sorting orders),
// UtilNumbers (clocks, number conversion, texts, logging), UtilDigest (MD5) and UtilScript (calls
// into scripts, position names, the memory sweep).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/RaycastHit.hpp"
#include "platform/core/Var.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/EngineEvent.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ray.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/uikit/Canvas.hpp"

namespace tarvix::shell {

// Main thread only unless a group says otherwise. Null scene objects and transforms passed where a
// live one is needed fail with a null-reference failure naming the operation.
class Util {
public:
    Util() = delete;

    // --- fields ---
    static inline float Epsilon = 0.0001f;                           // every tolerance test, inclusive
    static inline const core::Vector3 invalidPos{10000, 10000, 0};   // the off-screen point
    static inline const core::Vector2 rectInvalidPos{10000, 10000};  // the off-screen anchored position

    // --- scene hierarchy ---
    static engine::GameObject* Child(engine::GameObject* go, const std::string& subnode);
    static engine::GameObject* Child(engine::Transform* go, const std::string& subnode);
    static engine::GameObject* Peer(engine::GameObject* go, const std::string& subnode);
    static engine::GameObject* Peer(engine::Transform* go, const std::string& subnode);
    // Depth first from `trans` itself, skipping objects inactive in the hierarchy.
    static engine::Transform* FindChildGlobal(engine::Transform* trans, const std::string& name);
    static engine::Transform* FindChildGlobal(engine::GameObject* trans, const std::string& name);
    // Destroys every child's object, the last first (at the end of the frame).
    static void ClearChild(engine::Transform* go);

    // --- components ---
    static engine::Component* Get(engine::GameObject* go, const std::string& subnode, const core::Type& type);
    static engine::Component* Get(engine::Transform* go, const std::string& subnode, const core::Type& type);
    static engine::Component* Get(engine::Component* go, const std::string& subnode, const core::Type& type);
    // Destroys the object's components of `type`, then adds a new one.
    static engine::Component* Add(engine::GameObject* go, const core::Type& type);
    static engine::Component* Add(engine::Transform* go, const core::Type& type);
    // The object itself first, then its ancestors; inactive objects count too.
    static engine::Component* GetComponentInParentEx(engine::GameObject* obj, bool includeInactive,
                                                     const core::Type& type);
    static engine::Component* GetComponentInParentEx(engine::Component* obj, bool includeInactive,
                                                     const core::Type& type);

    // --- layers ---
    // Skips objects inactive in the hierarchy (an inactive start changes nothing).
    static void SetLayerRecursively(engine::GameObject* obj, int32_t layer);

    // Sets `layer` on every object of the subtree that carries a renderer, active or not.
    static void SetRenderLayer(engine::GameObject* obj, int32_t layer);
    static void SetRenderLayer(engine::Transform* obj, int32_t layer);

    // --- legacy animation ---
    // Adds `clip` under its own name, makes it the default clip and plays it from time 0.
    static void PlayAnimation(engine::Animation* anim, engine::AnimationClip* clip);
    // Removes the clip `name` when the component has it.
    static void RemoveAnimation(engine::Animation* anim, const std::string& name);

    // --- render textures ---
    // A temporary render texture from the engine's pool, mip maps and their generation off; `format`
    // and `readOrWrite` are the values of RenderTextureFormat and RenderTextureReadWrite, `antiAliasing`
    // 1, 2, 4 or 8 samples. Other values fail with an argument error and take nothing from the pool.
    // The caller gives it back with RenderTexture.ReleaseTemporary.
    static core::Ref<engine::RenderTexture> GetTextureTemporary(int32_t width, int32_t height,
                                                                int32_t depthBuffer, int32_t format,
                                                                int32_t readOrWrite, int32_t antiAliasing);

    // --- creation and destruction (no allocation tracer is installed) ---
    static core::Ref<engine::EngineObject> TracedInstantiate(const engine::EngineObject& source,
                                                             engine::Transform* parent,
                                                             bool worldPositionStays,
                                                             const std::string& categoryName);
    static core::Ref<engine::GameObject> TracedInstantiateGo(const engine::GameObject& source);
    static core::Ref<engine::GameObject> TracedInstantiateGo(const engine::GameObject& source,
                                                             engine::Transform* parent,
                                                             bool worldPositionStays);
    // The destroy forms refuse the bridge's proxy object and its parts (InvalidOperation), whose loss
    // would stop every script timer in silence.
    static void TracedDestroy(engine::EngineObject* obj);
    static void TracedDestroy(engine::EngineObject* obj, float t);
    static void TracedDestroyGo(engine::GameObject* obj);
    static void TracedDestroyImmediate(engine::EngineObject* obj);
    static void TracedDestroyImmediate(engine::EngineObject* obj, bool allowDestroyingAssets);
    static void TracedDestroyObject(engine::EngineObject* obj);
    static void TracedDestroyObject(engine::EngineObject* obj, float t);

    // --- tolerances ---
    static bool IsZero(float a);
    static bool IsZero(const core::Vector3& v);
    static bool AlmostEquals(float a, float b);
    static bool AlmostEquals(const core::Vector2& a, const core::Vector2& b);
    static bool AlmostEquals(const core::Vector3& a, const core::Vector3& b);
    static bool AlmostEquals(const core::Vector4& a, const core::Vector4& b);
    static bool AlmostLarge(float a, float b);
    static bool IsScaleZero(engine::Transform* transform);
    static bool IsScaleZero(engine::GameObject* go);

    // --- parking and reset ---
    static void SetInvalidPos(engine::Transform* transform);
    static void SetInvalidPos(engine::GameObject* go);
    static void SetInvalidLocalPos(engine::Transform* transform);
    static bool IsValidPos(engine::Transform* transform);
    static bool IsValidLocalPos(engine::Transform* transform);
    static void SetInitPos(engine::Transform* transform);
    static void SetInitPos(engine::GameObject* go);
    static void SetInitLocalPos(engine::Transform* transform);
    static void SetInitLocalPos(engine::GameObject* go);
    static void SetInitLocalEuler(engine::Transform* transform);
    static void SetInitLocalEuler(engine::GameObject* go);
    static void SetLocalScaleZero(engine::Transform* transform);
    static void SetLocalScaleZero(engine::GameObject* go);
    static void SetLocalScaleOne(engine::Transform* transform);
    static void SetLocalScaleOne(engine::GameObject* go);
    static void MatchTransform(engine::Transform* transform);

    // --- component-wise placement ---
    static void SetPosition(engine::Transform* t, float x, float y, float z);
    static void SetLocalPosition(engine::Transform* t, float x, float y, float z);
    static void SetRotation(engine::Transform* t, float x, float y, float z);
    static void SetRotation(engine::Transform* t, float x, float y, float z, float w);
    static void SetRotation(engine::Transform* t, const core::Quaternion& rotation);
    static void LookRotation(engine::Transform* t, float x, float y, float z);
    static void SetLocalRotation(engine::Transform* t, float x, float y, float z);
    static void SetLocalRotation(engine::Transform* t, const core::Quaternion& rotation);
    static void LookLocalRotation(engine::Transform* t, float x, float y, float z);
    static void SetLocalScale(engine::Transform* t, float x, float y, float z);
    static void SetLocalEulerAngles(engine::Transform* t, float x, float y, float z);
    static void GetPosition(engine::Transform* t, float& x, float& y, float& z);
    static void GetLocalPosition(engine::Transform* t, float& x, float& y, float& z);
    static void GetLocalScale(engine::Transform* t, float& x, float& y, float& z);
    static void GetLocalEulerAngles(engine::Transform* t, float& x, float& y, float& z);
    // The scene-object form of every transform operation above.
    static engine::Transform* TransformOf(engine::GameObject* go, const char* operation);

    // --- UI rectangles ---
    static void SetInvalidPos(engine::RectTransform* rect);
    static bool IsValidPos(engine::RectTransform* rect);
    static void SetAnchoredPosition3D(engine::RectTransform* rect, float x, float y, float z);
    static void SetAnchoredPosition(engine::RectTransform* rect, float x, float y);
    static void SetSizeDelta(engine::RectTransform* rect, float x, float y);
    static void SetAnchorMax(engine::RectTransform* rect, float x, float y);
    static void SetAnchorMin(engine::RectTransform* rect, float x, float y);
    static void SetPivot(engine::RectTransform* rect, float x, float y);
    static void SetOffsetMax(engine::RectTransform* rect, float x, float y);
    static void SetOffsetMin(engine::RectTransform* rect, float x, float y);
    static void GetAnchoredPosition3D(engine::RectTransform* rect, float& x, float& y, float& z);
    static void GetAnchoredPosition(engine::RectTransform* rect, float& x, float& y);
    static void GetSizeDelta(engine::RectTransform* rect, float& x, float& y);
    static void GetAnchorMax(engine::RectTransform* rect, float& x, float& y);
    static void GetAnchorMin(engine::RectTransform* rect, float& x, float& y);
    static void GetPivot(engine::RectTransform* rect, float& x, float& y);
    static void GetOffsetMax(engine::RectTransform* rect, float& x, float& y);
    static void GetOffsetMin(engine::RectTransform* rect, float& x, float& y);
    static float GetRectWidth(engine::RectTransform* rect);
    static float GetRectHeight(engine::RectTransform* rect);
    static void Center(engine::RectTransform* rect);
    static void Top(engine::RectTransform* rect);
    static void LeftCenter(engine::RectTransform* rect, float nToLeft);
    static void MatchRect(engine::RectTransform* rect);
    static void SetViewValid(engine::RectTransform* rect);
    static void SetViewValid(engine::GameObject* go);
    static void SetViewValidMax(engine::RectTransform* rect, float maxX, float maxY);
    static void SetViewInvalid(engine::RectTransform* rect, float w, float h);
    static void SetViewInvalid(engine::GameObject* go, float w, float h);
    // Anchors, pivot, anchored position and local scale of the second copied to the first.
    static void CopyRect(engine::RectTransform* rectTransform1, engine::RectTransform* rectTransform2);
    // The scene object's transform as a UI rectangle (a null-reference failure otherwise).
    static engine::RectTransform* RectOf(engine::GameObject* go, const char* operation);

    // --- UI canvases ---
    // The world point of `position` (seen through `camera`) in the plane of `transform`, by the
    // canvas's render mode: overlay without a camera, camera and world space with the canvas's camera.
    static core::Vector3 CalculateScreenPosition(const core::Vector3& position, engine::Camera* camera,
                                                 uikit::Canvas* canvas, engine::RectTransform* transform);
    static void CalculateScreenPositionEx(float x, float y, float z, engine::Camera* camera,
                                          uikit::Canvas* canvas, engine::RectTransform* transform, float& rx,
                                          float& ry, float& rz);
    // The sorting-order offsetters of the world presentation, which SyncLayer also sets: their
    // component type and how to set one's order. Filled by that subsystem at start-up.
    struct SortingOrderHook {
        const core::Type* type = nullptr;
        std::function<void(engine::Component& offsetter, int32_t order)> setOrder;
    };
    static void SetSortingOrderHook(SortingOrderHook hook);
    // Puts the canvases of the subtree (active or not) into the sorting band `layer` (or that of the
    // nearest canvas above the parent, with `useParent`), keeping their order within the group; then
    // every offsetter follows its nearest canvas.
    static void SyncLayer(engine::GameObject* go, int32_t layer, bool useParent);
    static void SyncLayer(engine::Transform* go, int32_t layer, bool useParent);

    // --- camera views ---
    // Inside the view: viewport x and y in [0, 1), depth between the near and far planes.
    static bool IsAPointInACamera(engine::Camera* cam, const core::Vector3& wordPos);
    static bool IsAPointInACamera(engine::Camera* cam, float x, float y, float z);
    // Whether a UI element lies horizontally inside `container`, seen through the UI camera: 0 inside
    // (or undecidable: no rectangle or no UI camera), 1 left edge outside, 2 right edge outside.
    static int32_t Contains(engine::RectTransform* container, engine::RectTransform* child);
    static int32_t Contains(engine::RectTransform* container, engine::Transform* child);
    static int32_t Contains(engine::RectTransform* container, engine::GameObject* child);
    // The physics ray cast's hit, or an empty record when nothing was hit.
    static core::RaycastHit Raycast(const engine::Ray& ray, float maxDistance, int32_t layerMask);

    // --- plane geometry ---
    // Whether segments P1-P2 and Q1-Q2 meet (touching and collinear overlapping count).
    static bool LineIntersect(const core::Vector2& posStart1, const core::Vector2& posEnd1,
                              const core::Vector2& posStart2, const core::Vector2& posEnd2);
    // `v` turned clockwise by `angle` degrees (y up).
    static core::Vector2 RotationMatrix(const core::Vector2& v, float angle);

    // --- input ---
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static int32_t GetTouchCount();

    // --- clocks (any thread) ---
    static double GetCurMilliseconds();
    static uint64_t GetNow();
    static int64_t GetTimeStamp();
    // Unscaled duration of the last frame, seconds.
    static float GetTime();
    // The same rules from a given Unix time in seconds (tests).
    static uint64_t NowFrom(double unixSeconds);
    static int64_t TimeStampFrom(double unixSeconds);

    // --- numbers ---
    static int32_t Int(const core::Var& o);
    static int64_t Long(const core::Var& o);
    static float Float(const core::Var& o);
    static int32_t Random(int32_t min, int32_t max);
    static float Random(float min, float max);

    // --- texts ---
    static std::string Uid(const std::string& uid);
    // a.b.c.d packed; fewer than four parts or a part outside 0..255 fails with a format failure.
    static int64_t IpToLong(const std::string& ip);
    static core::Color HexToColor(const std::string& hex);
    static std::string BuildWaveNameString(int32_t id);
    static std::string BuildMinuteSecondsString(int32_t seconds);
    static std::string GetFileText(const std::string& path);
    static void Log(const std::string& str);
    static void LogWarning(const std::string& str);
    static void LogError(const std::string& str);

    // --- digests ---
    static std::string md5(const std::string& source);
    static std::string md5file(const std::string& file);
    static std::string GetMD5Str(const std::string& str);

    // --- calls into scripts ---
    using ClearMemoryAction = core::Delegate<void()>;
    // Through the script host: null without "LuaManager".
    static core::Var CallMethod(const std::string& module, const std::string& func,
                                std::span<const core::Var> args);
    // A protected call on the main state: null without "LuaManager", off its owner thread, for a
    // missing function or a script failure.
    static core::Var PCallMethod(const std::string& module, const std::string& func,
                                 std::span<const core::Var> args);
    static std::string GetFamilyPosName(uint8_t pos);
    // A listener on the number-carrying event that calls `fun` with the number (through the bridge's
    // call): the bridge's delegate of the function, held by the event alone; RemoveLuaEvent takes out
    // every one added for a function equal to `fun`.
    static void AddLuaEvent(engine::EngineEvent<float>& evt, core::Ref<bridge::LuaFunction> fun);
    static void RemoveLuaEvent(engine::EngineEvent<float>& evt, const core::Ref<bridge::LuaFunction>& fun);
    static void AddClearMemoryAction(core::Ref<ClearMemoryAction> act);
    static void RemoveClearMemoryAction(core::Ref<ClearMemoryAction> act);
    // Two script collections, every action from the last registered to the first, then the engine
    // assets that nothing holds are unloaded (in the next frame); a failing action does not stop the
    // sweep, and the first failure is rethrown once it has run.
    static void ClearMemory();
    // Forgets the position names and actions (tests).
    static void ResetScriptState();

    // --- device, network and build queries (shell/device/UtilDevice.cpp) ---
    static inline const std::string netStr[3] = {"2G/3G/4G", "Wifi", "NotConnected"};
    static inline std::optional<std::string> sSpeRes;  // the special resource set, once read
    static inline std::string physicalAddress;         // the hardware address, once found
    static bool NetAvailable();
    static bool IsWifi();
    // 0 carrier data network, 1 local-area network, 2 not reachable.
    static int32_t GetNetInfo();
    static std::string GetNetStr();
    // The third address of the host name's address list; fewer fail with an index failure.
    static std::string GetIpAddress();
    static std::string GetMac();
    static std::string GetOsVer();
    static std::string GetDeviceName();
    static std::string GetDeviceModelName();
    static int32_t GetDeviceType();
    static std::string GetDeviceCpu();
    static std::string GetDeviceId();
    static std::string GetDeviceOperators();
    static std::string GetPhoneNum();
    static std::string GetPhoneImei();
    static std::string GetCountryCode();
    static std::string GetPhoneIdfa();
    static int32_t GetNotchTop();
    static bool HasAndroidLiuhai();
    static std::string GetChannel();
    static bool IsDevSPID();
    static std::string GetSpeRes();
    static std::string GetUniteSPID();
    static std::optional<std::string> GetGameCustomParam(const std::string& sParamKey);
    static bool GetMicroPKG();
    static std::string GetGroup();
    static int64_t GetVersion();
    static bool UsingSDK();
    static bool IsOuter();
    static bool IsPublish();
    static bool IsHaiWai();
    static bool GetIosTimePingShen();
    static int32_t GetPkgCountyCode();
    static std::string GetIOSAppID();
    static std::string GetIOSAppClientSecret();
    static int32_t GetSDKLoginType();
    static bool IsIphoneX();
    static bool HasWebGLLiuHai();
    static std::string GetWebGLPlat();
    static std::string GetWebGLModel();
    static int32_t GetWebGLBenchmarkLevel();
    // Forgets sSpeRes and physicalAddress (tests).
    static void ResetDeviceQueries();
};

}  // namespace tarvix::shell
