// GameManager: the version query of the boot and the scripts' version check.
#include "platform/engine/EngineLog.hpp"
#include "platform/web/WebRequest.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/boot/VersionQuery.hpp"
#include "shell/entry/RequestRoutine.hpp"
#include "shell/reports/ReportTexts.hpp"
#include "shell/settings/AppConst.hpp"
#include "shell/settings/Language.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/settings/TextFormat.hpp"

namespace tarvix::shell {

namespace {

using engine::EngineLog;

// One GET of a version answer: the request, and a routine to yield that ends once it has finished.
struct Fetch {
    explicit Fetch(const std::string& url) : request(web::WebRequest::Get(url)) {
        // Applies to service and fallback alike: an oversized answer fails the request and never
        // reaches the parser.
        request->SetMaxBodyBytes(VersionQuery::kMaxAnswerBytes);
    }
    // The handler is empty because the caller reads the shared request itself once the wait is
    // over.
    core::Ref<core::IEnumerator> Wait() {
        return core::MakeRef<RequestRoutine>(request, [](web::WebRequest&) {});
    }
    std::shared_ptr<web::WebRequest> request;
};

void logNamed(const std::string& format, const std::string& name) {
    EngineLog::Log(TextFormat::Format(format, {core::Var(name)}));
}

}  // namespace

std::string GameManager::GetVersionUrl() { return ReportTexts::GetVersionUrl(); }

// Asks the version service for the manifest name and stores it in the resources. A failed request
// is followed by the fallback file, and if there is still no name, a dialog offers another round.
// The address is taken by value because the body runs on after the caller's string may be gone.
Steps GameManager::QueryVersion(std::string serverAddress) {
    IBootResources& res = *BootPorts::Resources();
    viewLoader->SetProcessStepText(0, Language::TipsGetVersionInfoCRC);
    const std::string url = GetVersionUrl();
    rig(eStart);
    for (;;) {
        Fetch query(url);  // the retry sends the very same address
        co_yield core::Var(query.Wait());
        const bool failed = !query.request->Succeeded();
        EngineLog::Log(TextFormat::Format(
            "InitializeAssetBundleManager {0}: {1}",
            {core::Var(url),
             core::Var(VersionQuery::LogExcerpt(failed ? query.request->Error() : query.request->Text()))}));
        std::optional<std::string> name;
        // The text follows the last failure: this one for an answer that cannot be read, the
        // network text when neither request got through.
        std::string errorText = Language::TipsResError;
        // An answer that arrives but is malformed goes straight to the dialog; only a failed
        // request tries the fallback.
        if (!failed) {
            name = VersionQuery::ManifestName(query.request->Text(), VersionQuery::Source::Service);
        } else {
            errorText = Language::TipsNetError;
            Fetch fallback(VersionQuery::FallbackUrl(serverAddress, res.PlatformName()));
            co_yield core::Var(fallback.Wait());
            if (fallback.request->Succeeded()) {
                name = VersionQuery::ManifestName(fallback.request->Text(), VersionQuery::Source::Fallback);
                if (!name) errorText = Language::TipsResError;
            }
        }
        if (name) {
            res.SetVersionInfoName(*name);
            logNamed("InitializeAssetBundleManager VersionInfoName {0}", *name);
            co_return;
        }
        // Lives in the coroutine's frame, so it is still there to be set while the body is
        // suspended in the dialog.
        bool retry = false;
        co_yield core::Var(bootStep(RetryDialog(AppConst::sTextCannotConnectTitle, errorText, retry)));
        // Declining also ends the routine normally, with no name set, so its end alone does not
        // prove success.
        if (!retry) co_return;
    }
}

// With content hashes off, the callback runs before this method returns; otherwise it runs in a
// later step, when the request has finished.
void GameManager::CheckVersionInfo(CodeCallback fFunc) {
    if (!SystemDefine::usingCrc) {
        if (fFunc) fFunc(VersionQuery::kNoContentHash);
        return;
    }
    StartCoroutine(StepRoutine::Make(CheckVersion(std::move(fFunc))));
}

Steps GameManager::CheckVersion(CodeCallback fFunc) {
    IBootResources* res = BootPorts::Resources();
    // Read before the request, so the answer is compared with the name in use when the check
    // began. Without resources it is empty, and a well-formed answer then counts as another
    // manifest.
    const std::string current = res ? res->VersionInfoName() : std::string();
    const std::string url = GetVersionUrl();
    Fetch query(url);
    co_yield core::Var(query.Wait());
    const bool failed = !query.request->Succeeded();
    // Refers to text owned by the request, which query keeps alive in the coroutine's frame.
    const std::string& answer = failed ? query.request->Error() : query.request->Text();
    EngineLog::Log(TextFormat::Format("DoCheckVersionInfo {0}: {1}",
                                      {core::Var(url), core::Var(VersionQuery::LogExcerpt(answer))}));
    const int32_t code = VersionQuery::CheckCode(failed, answer, current);
    // Only these two codes mean that the answer was parsed, which is what allows the optional to
    // be dereferenced below.
    if (code == VersionQuery::kSameManifest || code == VersionQuery::kOtherManifest)
        logNamed("DoCheckVersionInfo VersionInfoName {0}",
                 *VersionQuery::ManifestName(answer, VersionQuery::Source::Service));
    if (fFunc) fFunc(code);
}

}  // namespace tarvix::shell
