// Main: the entry component; it hosts the telemetry records, the error reports and the scripts' web
// requests as frame-stepped routines on its scene object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/web/WebForm.hpp"
#include "platform/web/WebRequest.hpp"

namespace tarvix::shell {

class Main final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Main)

public:
    // An answer text, or nothing when the request failed.
    using TextCallback = std::function<void(const std::optional<std::string>&)>;
    // A texture, or null when the request failed.
    using TextureCallback = std::function<void(core::Ref<engine::Texture2D>)>;

    static inline bool started = false;      // the first instance finished its start
    static inline Main* main = nullptr;      // the instance that did the start
    static inline std::string rigStr;        // the "rbi" template
    static inline float nUpdateTime = 0.0f;  // engine time of the last orientation poll

    std::map<std::string, uint8_t> md5Error;  // error-report posts this run, by digest of the text
    float lastClearMemoryTime = 0.0f;         // a low-memory notice before this time is ignored
    bool bFirstActiveState = true;            // false while the first-activation record is due again
    float nLastActiveTime = 0.0f;             // engine time of its last retry

    // Makes the persistent scene object "Main" with this component as `main`, builds the telemetry
    // template and hooks the error reports: the services of the entry component, without the boot.
    static Main& CreateEntry();
    // Forgets the instance and the start flags (tests).
    static void Reset();

    // Telemetry.
    void initRig();
    void Rig(int32_t mark, const std::string& markValue, int32_t state, int32_t mark_num);
    void SendFirstActive();
    void CheckSendFirstActive(float nCurTime);

    // Error reports: posts one report of `str` (at most 200 of one text a run; none on development
    // channels).
    void LogError(const std::string& str);

    // Web requests for scripts; the callback runs once, on the main thread.
    void Get(const std::string& path, TextCallback callback);
    void GetTexture(const std::string& path, TextureCallback callback);
    void Post(const std::string& path, const web::WebForm& form, TextCallback callback);

protected:
    void HandleDestroying() override;

private:
    // Starts the request's routine on this component; a failure to start is swallowed.
    void StartRequest(std::shared_ptr<web::WebRequest> request, std::function<void(web::WebRequest&)> onDone,
                      int extraFrames = 0);
};

}  // namespace tarvix::shell
