// Main: the entry component's services: telemetry, error reports and web requests.

#include "shell/entry/Main.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/entry/RequestRoutine.hpp"
#include "shell/reports/LogSaver.hpp"
#include "shell/reports/ReportTexts.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(Main, "Main", engine::ScriptBehaviour)

namespace {

// The counters in md5Error are uint8_t, so this limit must not exceed 255.
constexpr uint8_t kMaxReportsPerText = 200;
constexpr float kActiveRetrySeconds = 5.0f;
// Searched for as plain text in the answer, not parsed, so the spelling must match exactly,
// without a space after the colon.
constexpr std::string_view kActiveSuccess = "\"ret\":0";

web::WebForm DataForm(const std::string& record) {
    web::WebForm form;
    form.AddField("data", record);
    return form;
}

}  // namespace

// Returns the living entry or builds one. The object survives scene loads, and the rig template is
// filled before the caller gets the reference, because Rig builds its records from it.
Main& Main::CreateEntry() {
    if (engine::EngineObject::IsAlive(main)) return *main;
    auto object = core::MakeRef<engine::GameObject>("Main");
    engine::EngineObject::DontDestroyOnLoad(object.get());
    main = object->AddComponent<Main>().get();
    main->m_servicesOnly = true;
    main->initRig();
    LogSaver::Start();
    return *main;
}

// Returns the static state to its starting values and stops LogSaver. The entry object itself is
// not destroyed here; main merely lets go of it, so the next CreateEntry builds a new one.
void Main::Reset() {
    LogSaver::Stop();
    main = nullptr;
    started = false;
    rigStr.clear();
    nUpdateTime = 0.0f;
    msgQuit.reset();
}

void Main::HandleDestroying() {
    // main is a plain pointer and would dangle after this. The comparison keeps an older instance
    // from clearing the pointer to a newer one.
    if (main == this) main = nullptr;
    engine::ScriptBehaviour::HandleDestroying();
}

// Runs the request as a coroutine of this component, with onDone to handle its outcome. The web
// calls below all go through here.
void Main::StartRequest(std::shared_ptr<web::WebRequest> request,
                        std::function<void(web::WebRequest&)> onDone, int extraFrames) {
    // Capturing by reference is sound because StartSwallowing calls the lambda before it returns;
    // the lambda moves the arguments out, so it can be called only once.
    StartSwallowing(
        [&] { return core::MakeRef<RequestRoutine>(std::move(request), std::move(onDone), extraFrames); });
}

// Takes a factory instead of a finished routine so that an exception while building it is caught
// as well. The caller is not told that the start failed.
void Main::StartSwallowing(const std::function<core::Ref<core::IEnumerator>()>& make) {
    try {
        StartCoroutine(make());
    } catch (const std::exception&) {
        // As the entry component's routines do: a routine that cannot start is dropped.
    }
}

void Main::initRig() { rigStr = ReportTexts::RigTemplate(); }

// Uploads one progress record. Marks of 1 with state up to 19 and mark_num up to 9 go out once per
// stored key; others go out on each call, so state 20 repeats while state 19 does not.
void Main::Rig(int32_t mark, const std::string& markValue, int32_t state, int32_t mark_num) {
    if (SystemDefine::bPingIOS) return;
    if (mark == 1 && state <= 19 && mark_num <= 9) {
        std::string key = ReportTexts::RigKey(mark, state, mark_num, markValue);
        if (PersistentPrefs::HasKey(key)) return;
        // The key is saved before the upload starts, and the upload's result is ignored, so a
        // failed upload is not tried again.
        PersistentPrefs::SetInt(key, 1);
        PersistentPrefs::Save();
    }
    int64_t time = ReportTexts::Now();
    std::string record = ReportTexts::RigRecord(rigStr, mark, markValue, state, mark_num, time);
    StartRequest(web::WebRequest::Post(SystemDefine::uploadPath, DataForm(record)), [](web::WebRequest&) {});
}

// Reports the first activation until the server has accepted it once, which the stored
// "FirstActive" value remembers across runs.
void Main::SendFirstActive() {
    int32_t sent = PersistentPrefs::GetInt("FirstActive", 0);
    // Set before the answer is known so that CheckSendFirstActive starts no second request
    // meanwhile. It stays true when there is nothing to send, which ends the retries.
    bFirstActiveState = true;
    if (sent != 0 || SystemDefine::bPingIOS) return;
    // One time value goes into both the signature and the record, so the two agree.
    int64_t time = ReportTexts::Now();
    std::string sign = ReportTexts::RecordSign(SystemDefine::appId, time, SystemDefine::key);
    std::string record = ReportTexts::ActiveRecord(SystemDefine::appId, time, sign);
    Main* self = this;
    StartRequest(web::WebRequest::Post(SystemDefine::uploadPath, DataForm(record)),
                 [self](web::WebRequest& request) {
                     if (!request.Succeeded()) {
                         // Clearing the flag lets CheckSendFirstActive try again. An answer
                         // without the success text is handled the same way.
                         self->bFirstActiveState = false;
                         engine::EngineLog::Log("error log active:" + request.Error());
                     } else if (request.Text().find(kActiveSuccess) == std::string::npos) {
                         self->bFirstActiveState = false;
                         engine::EngineLog::Log("error log active:" + request.Text());
                     } else {
                         PersistentPrefs::SetInt("FirstActive", 1);
                         PersistentPrefs::Save();
                         self->bFirstActiveState = true;
                     }
                     // Runs after success and failure alike, but Rig's stored key lets this mark
                     // through only once, so retries do not repeat it.
                     self->Rig(1, "1", 1, 0);
                 });
}

void Main::CheckSendFirstActive(float nCurTime) {
    // Waits until more than 5 s have passed since the last retry: after one at 10, a call at 15
    // does nothing and one at 15.1 sends.
    if (bFirstActiveState || nCurTime - nLastActiveTime <= kActiveRetrySeconds) return;
    // The stamp is scaled time, so nCurTime has to come from the same clock for the difference to
    // mean anything.
    nLastActiveTime = engine::Time::ScaledTime();
    SendFirstActive();
}

// Uploads an error text unless the channel is a development one or bPingIOS is set. Repeats are
// counted per MD5 digest of the text, in memory.
void Main::LogError(const std::string& str) {
    if (Util::IsDevSPID() || SystemDefine::bPingIOS) return;
    std::string digest = Util::GetMD5Str(str);
    uint8_t& count = md5Error[digest];
    // The 200th report of a text is still sent and the 201st is dropped. The count rises before
    // sending, so failed uploads use it up too.
    if (count >= kMaxReportsPerText) return;
    ++count;
    web::WebForm form;
    form.AddField("projectId", int64_t{SystemDefine::bugId});
    form.AddField("profileName", Util::GetOsVer());
    form.AddField("version", std::to_string(SystemDefine::version));
    form.AddField("bugDesc", str);
    // "0" is the role id's starting value, so until a role is set the account id identifies the
    // player.
    form.AddField("role", LogicManager::sCharID != "0" ? LogicManager::sCharID : LogicManager::sAccountId);
    StartRequest(
        web::WebRequest::Post(SystemDefine::errorUploadPath, form),
        [str](web::WebRequest& request) {
            if (!request.Succeeded())
                engine::EngineLog::Log("error log error" + request.Error() + "; " + str);
        },
        1);
}

// The callback may be empty. It receives nullopt on failure, so an empty text means a successful
// but empty answer.
void Main::Get(const std::string& path, TextCallback callback) {
    StartRequest(web::WebRequest::Get(path), [path, callback](web::WebRequest& request) {
        if (!request.Succeeded()) {
            engine::EngineLog::LogError(
                TextFormat::Format("_Get error {0} {1}", {core::Var(path), core::Var(request.Error())}));
            if (callback) callback(std::nullopt);
            return;
        }
        if (callback) callback(request.Text());
    });
}

void Main::GetTexture(const std::string& path, TextureCallback callback) {
    StartRequest(web::WebRequest::Get(path), [path, callback](web::WebRequest& request) {
        core::Ref<engine::Texture2D> texture;
        std::string error = request.Error();
        if (request.Succeeded()) {
            texture = core::MakeRef<engine::Texture2D>(1, 1, path);
            if (!texture->LoadImage(request.Bytes())) {
                // Bytes that do not decode join the path of a failed request below: an error line
                // is logged and the callback gets null.
                texture = nullptr;
                error = "the answer is no image";
            }
        }
        if (!texture) {
            engine::EngineLog::LogError(
                TextFormat::Format("_Get error {0} {1}", {core::Var(path), core::Var(error)}));
            if (callback) callback(nullptr);
            return;
        }
        if (callback) callback(texture);
    });
}

// Follows the same callback rule as Get, but logs failures as information, and on success logs the
// whole answer text too.
void Main::Post(const std::string& path, const web::WebForm& form, TextCallback callback) {
    StartRequest(web::WebRequest::Post(path, form), [path, callback](web::WebRequest& request) {
        if (!request.Succeeded()) {
            engine::EngineLog::Log(TextFormat::Format("_Post error {0}", {core::Var(request.Error())}));
            if (callback) callback(std::nullopt);
            return;
        }
        engine::EngineLog::Log(
            TextFormat::Format("_Post text {0} {1}", {core::Var(path), core::Var(request.Text())}));
        if (callback) callback(request.Text());
    });
}

}  // namespace tarvix::shell
