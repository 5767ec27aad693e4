// SpeechRecognition: the token and recognition requests and the routine that chains them.
#include "voice/speech/SpeechRecognition.hpp"

#include <rapidjson/document.h>

#include "platform/engine/EngineLog.hpp"
#include "platform/web/WebForm.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/entry/RequestRoutine.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::voice {

namespace {

// A routine of its steps, each giving the wait before the next (see engine::Coroutine).
class StepRoutine final : public core::IEnumerator {
public:
    using Step = std::function<core::Var()>;
    explicit StepRoutine(std::vector<Step> steps) : m_steps(std::move(steps)) {}

    bool MoveNext() override {
        // Runs one step per call and returns true for the last step as well, so that its wait is
        // still honoured; only the call after it ends the routine. Two steps give true, true,
        // false.
        if (m_next >= m_steps.size()) return false;
        // The index moves on before the step's body runs, so a step that throws is not run a
        // second time.
        m_current = m_steps[m_next++]();
        return true;
    }
    core::Var Current() const override { return m_current; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    core::Var m_current;
};

// Wraps a routine as the value a step yields. The steps below rely on the runner finishing that
// inner routine before it takes the next step.
core::Var Await(core::Ref<core::IEnumerator> routine) {
    return core::Var(core::Ref<core::Object>(std::move(routine)));
}

// Takes a string with its stored length, so embedded zero characters survive, or a whole number as
// its digits: 42 becomes "42". Fractions, booleans, null and containers give none.
std::optional<std::string> TextOf(const rapidjson::Value& value) {
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    return std::nullopt;
}

}  // namespace

std::string SpeechRecognition::TokenAddress() {
    return shell::SystemDefine::speechDom + "/oauth/2.0/token?grant_type=client_credentials";
}

std::string SpeechRecognition::RecognitionAddress(std::string_view apiId, std::string_view token) {
    // Both values are escaped because a character such as & or + inside them would otherwise
    // change how the query is read.
    return shell::SystemDefine::speechDom + "/server_api?lan=zh&cuid=" + web::EscapeUrl(apiId) +
           "&token=" + web::EscapeUrl(token);
}

std::optional<std::string> SpeechRecognition::ReadToken(std::string_view answer) {
    rapidjson::Document json;
    json.Parse(answer.data(), answer.size());
    // The object test has to come before HasMember, which RapidJSON allows only on an object.
    if (json.HasParseError() || !json.IsObject()) return std::nullopt;
    if (!json.HasMember("access_token")) return std::nullopt;
    return TextOf(json["access_token"]);
}

// The two kinds of failure differ for the caller: none means nothing is reported, while an empty
// text is reported as a finished recognition without words. An answer of {"err_msg":"x"} is
// therefore reported as empty, and a broken one is not.
std::optional<std::string> SpeechRecognition::ReadRecognition(std::string_view answer) {
    rapidjson::Document json;
    json.Parse(answer.data(), answer.size());
    if (answer.empty() || json.HasParseError()) return std::nullopt;
    if (!json.IsObject()) return std::string();
    if (!json.HasMember("result") || !json.HasMember("err_msg")) return std::string();
    const rapidjson::Value& message = json["err_msg"];
    const rapidjson::Value& result = json["result"];
    // The comparison is exact, including the final full stop.
    if (!message.IsString() || std::string_view(message.GetString(), message.GetStringLength()) != "success.")
        return std::string();
    if (!result.IsArray() || result.Empty()) return std::string();
    return TextOf(result[0]).value_or(std::string());
}

core::Ref<core::IEnumerator> SpeechRecognition::getStrAccessToken(core::Ref<WWWSpeechManager> manager,
                                                                  std::string voiceId,
                                                                  std::vector<uint8_t> voiceData) {
    web::WebForm form;
    // The key and secret are read now, when the routine is made, not when its first step runs.
    form.AddField("client_id", manager->VoiceRecognitionAPIKey());
    form.AddField("client_secret", manager->VoiceRecognitionAPISecretKey());
    // Shared between the request's callback, which fills it, and the second step, which reads it;
    // both run after this method has returned. It stays empty when the request fails.
    auto answer = std::make_shared<std::optional<std::string>>();
    auto request = core::MakeRef<shell::RequestRoutine>(
        web::WebRequest::Post(TokenAddress(), form), [answer](web::WebRequest& done) {
            if (done.Succeeded())
                *answer = done.Text();
            else
                engine::EngineLog::Log("getStrAccess error " + done.Error());
        });
    // The first step waits for the token request and the second starts the recognition. The second
    // is mutable so that it can move the clip out, which works because StepRoutine runs each step
    // once.
    return core::MakeRef<StepRoutine>(std::vector<StepRoutine::Step>{
        [request] { return Await(request); },
        [manager, answer, voiceId = std::move(voiceId), voiceData = std::move(voiceData)]() mutable {
            std::optional<std::string> token = *answer ? ReadToken(**answer) : std::nullopt;
            // A failed request or an unreadable answer stores an empty token, which replaces an
            // older one and leads the next routine into its branch without a request.
            manager->SetAccessToken(token.value_or(std::string()));
            return Await(getStrFromVoiceRecogniton(manager, manager->AccessToken(), std::move(voiceId),
                                                   std::move(voiceData)));
        }});
}

core::Ref<core::IEnumerator> SpeechRecognition::getStrFromVoiceRecogniton(core::Ref<WWWSpeechManager> manager,
                                                                          std::string token,
                                                                          std::string voiceId,
                                                                          std::vector<uint8_t> voiceData) {
    // Even without a request the result is a routine of one step, so the manager hears the empty
    // text when the routine is stepped, not during this call.
    if (token.empty()) {
        // The service refuses a request without a token: its empty text is reported without one.
        return core::MakeRef<StepRoutine>(std::vector<StepRoutine::Step>{[manager, voiceId] {
            manager->OnSpeechRecognitonEnd(std::string(), voiceId);
            return core::Var();
        }});
    }
    // The clip's bytes become the request body unchanged; a string serves here only as a byte
    // container.
    auto request = web::WebRequest::PostRaw(RecognitionAddress(manager->VoiceRecognitionAPIId(), token),
                                            std::string(voiceData.begin(), voiceData.end()));
    request->SetRequestHeader("Content-Type", "audio /amr;rate=8000");
    return core::MakeRef<shell::RequestRoutine>(request, [manager, voiceId](web::WebRequest& done) {
        if (!done.Succeeded() || done.ResponseCode() != 200) return;
        // Tests whether a text exists, not whether it has content: an empty text still reaches the
        // manager, and only an unreadable answer stays silent.
        if (std::optional<std::string> text = ReadRecognition(done.Text()))
            manager->OnSpeechRecognitonEnd(*text, voiceId);
    });
}

}  // namespace tarvix::voice
