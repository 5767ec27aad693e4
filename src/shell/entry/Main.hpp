// Main: the entry component; it hosts the telemetry records, the error reports, the scripts' web
// requests and the voice manager's speech-service requests as frame-stepped routines on its scene
// object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/web/WebForm.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/boot/MsgBox.hpp"

namespace tarvix::shell {

class Main final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Main)

public:
    // An answer text, or nothing when the request failed.
    using TextCallback = std::function<void(const std::optional<std::string>&)>;
    // A texture, or null when the request failed.
    using TextureCallback = std::function<void(core::Ref<engine::Texture2D>)>;

    static inline bool started = false;                 // the first instance finished its start
    static inline Main* main = nullptr;                 // the instance that did the start
    static inline std::string rigStr;                   // the "rbi" template
    static inline float nUpdateTime = 0.0f;             // engine time of the last orientation poll
    static inline std::unique_ptr<MsgBox> msgQuit;      // the quit dialog while it is shown
    static constexpr float kGateReportSeconds = 30.0f;  // a closed gate is reported after this

    std::map<std::string, uint8_t> md5Error;  // error-report posts this run, by digest of the text
    float lastClearMemoryTime = 0.0f;         // a low-memory notice before this time is ignored
    bool bFirstActiveState = true;            // false while the first-activation record is due again
    float nLastActiveTime = 0.0f;             // engine time of its last retry

    // Makes the persistent scene object "Main" with this component as `main`, builds the telemetry
    // template and hooks the error reports: the services of the entry component, without its start
    // sequence (script mode and tests).
    static Main& CreateEntry();
    // Forgets the instance and the start flags (tests).
    static void Reset();

    // The start sequence; a later instance only logs the device and sets the log filter.
    void Start() override;
    // Watches the start-up gate: one error once it stayed closed for kGateReportSeconds.
    void Update() override;
    // The start-up gate opens: the start command, then "UpdateObject" with the per-frame hook.
    void OnWritePermissionSuc();
    void ReqWritePermission() { OnWritePermissionSuc(); }
    void OnGetNotchSreenSuc(int32_t nFullSreen);
    void OnLowMemory();
    // The shell's per-frame hook: keys, the orientation poll, the first-activation retry, the back key.
    static void OnUpdateHandle();
    void initSdk();
    // The package version check (not run by the start).
    void initCheckData();
    void initProto() {}
    void initWebGL() {}
    void OnTickFpsHandle(int32_t) {}

    // Telemetry.
    void initRig();
    void Rig(int32_t mark, const std::string& markValue, int32_t state, int32_t mark_num);
    void SendFirstActive();
    void CheckSendFirstActive(float nCurTime);

    // Error reports: posts one report of `str` (at most 200 of one text a run; none on development
    // channels).
    void LogError(const std::string& str);

    // The voice manager's speech-service routines (token, recognition), made by the voice layer.
    using VoiceTokenRoutine = std::function<core::Ref<core::IEnumerator>(
        const std::string& voiceId, const std::vector<uint8_t>& voiceData)>;
    using VoiceRecognitionRoutine = std::function<core::Ref<core::IEnumerator>(
        const std::string& token, const std::string& voiceId, const std::vector<uint8_t>& voiceData)>;
    static void SetVoiceRoutines(VoiceTokenRoutine token, VoiceRecognitionRoutine recognition);
    // Start the voice manager's routine on this component, except in the review build; a routine that
    // cannot be made or started is dropped.
    void PostGetVoiceRecognitonToken(const std::string& voiceId, const std::vector<uint8_t>& voiceData);
    void PostGetVoiceRecogniton(const std::string& para_API_access_token, const std::string& voiceId,
                                const std::vector<uint8_t>& voiceData);

    // Web requests for scripts; the callback runs once, on the main thread.
    void Get(const std::string& path, TextCallback callback);
    void GetTexture(const std::string& path, TextureCallback callback);
    void Post(const std::string& path, const web::WebForm& form, TextCallback callback);

protected:
    void HandleDestroying() override;

private:
    static void logDevice();
    static void onBackKey();

    bool m_servicesOnly = false;  // made by CreateEntry: no start sequence
    bool m_gateOpen = false;      // the start command ran
    bool m_gateWaiting = false;   // waiting for the SDK's init message
    bool m_gateReported = false;  // the closed gate was reported
    float m_gateSince = 0.0f;     // engine time the wait began

    // Starts the routine that `make` gives on this component; a failure to make or start it is
    // swallowed.
    void StartSwallowing(const std::function<core::Ref<core::IEnumerator>()>& make);
    // Starts the request's routine on this component; a failure to start is swallowed.
    void StartRequest(std::shared_ptr<web::WebRequest> request, std::function<void(web::WebRequest&)> onDone,
                      int extraFrames = 0);
};

}  // namespace tarvix::shell
