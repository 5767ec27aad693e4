/*
 * Drives the loading screen: Init creates the panel and looks up its parts, the setters change
 * bar, text and background, and Update watches the bar to decide when loading is over.
 * StartLoading stores a callback and arms this check; a full bar then leads to Complete, which
 * runs the callback and takes the panel down once autoRemove allows it. Parts may be missing from
 * the template or already destroyed, so the setters check them before use.
 */
#include "shell/boot/ViewLoader.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/uikit/BuiltInPanel.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/settings/Language.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(ViewLoader, "ViewLoader", core::Object)
TARVIX_DEFINE_ENUM(ViewLoader::State, "ViewLoader.State", {"eNone", 0}, {"eLoading", 1}, {"eLoaded", 2})

namespace {

using engine::EngineObject;

// The tips of the build, shown at random under the bar.
core::Ref<core::List<core::NullableString>> DefaultTips() {
    return core::MakeRef<core::List<core::NullableString>>(std::initializer_list<core::NullableString>{
        "小提示：英雄升星后可以解锁新的技能",
        "小提示：离线期间队伍也会继续战斗并获得收益",
        "小提示：合理搭配阵营可以获得额外加成",
        "小提示：每日任务会在零点刷新",
        "小提示：装备强化失败不会降低等级",
    });
}

// The object at `path` below the panel (inactive ones too), else the scene's active object there.
engine::GameObject* Part(engine::GameObject* panel, std::string_view path) {
    if (engine::Transform* found = panel ? panel->GetTransform()->Find(path) : nullptr)
        return found->GetGameObject();
    return engine::GameObject::Find(path);
}

template <class T>
core::Ref<T> ComponentOf(engine::GameObject* go) {
    return core::Ref<T>(go ? go->GetComponent<T>() : nullptr);
}

void SetBar(uikit::Slider* bar, float progress) {
    // Callers pass fractions while the bars run from 0 to 100: 0.25 becomes 25, and 1.7 is clamped
    // to 100.
    if (EngineObject::IsAlive(bar)) bar->SetValue(std::clamp(progress, 0.0f, 1.0f) * 100);
}

}  // namespace

// The stored preference turns the web layout on for other platforms as well.
bool ViewLoader::IsWebVariant() {
    return engine::Application::Platform() == engine::RuntimePlatform::WebGLPlayer ||
           PersistentPrefs::GetInt("TestWebGlPlat") == 1;
}

// Only the tips exist until Init has run; the parts are still null.
ViewLoader::ViewLoader() : StartTipsList(DefaultTips()) {}

// Builds the panel and puts it into its starting state: default background, both bars at 0, a
// random tip and no loading under way.
void ViewLoader::Init() {
    loadingPanel = uikit::BuiltInPanel::Create("oLoadingPanel", LogicManager::Canvas(), "oLoadingPanel",
                                               uikit::BuiltInPanel::Fit::Stretch);
    engine::GameObject* panel = loadingPanel.get();
    rawImage = ComponentOf<uikit::RawImage>(Part(panel, "oImageBg"));
    bgTexture = engine::Resources::Load<engine::Texture>("Texture/loadingBg");
    if (rawImage) rawImage->SetTexture(bgTexture);
    state = State::eNone;

    loadingProgress = core::Ref<engine::GameObject>(Part(panel, "oProgress"));
    engine::GameObject* resProgress = Part(panel, "oResProgress");
    progressSlider = ComponentOf<uikit::Slider>(loadingProgress.get());
    resProgressSlider = ComponentOf<uikit::Slider>(resProgress);
    // A bar missing from the layout is skipped. The limits are set before the value so that 0 is
    // placed within the final range.
    for (uikit::Slider* bar : {progressSlider.get(), resProgressSlider.get()}) {
        if (!bar) continue;
        bar->SetMinValue(0);
        bar->SetMaxValue(100);
        bar->SetValue(0);
    }
    resLoadingText = ComponentOf<uikit::Text>(Part(panel, "oResProgress/oResLoadingText"));
    loadingTips = ComponentOf<uikit::Text>(Part(panel, "oLoadingTips"));
    loadingText = ComponentOf<uikit::Text>(Part(panel, "oProgress/oLoadingText"));
    gameTips = ComponentOf<uikit::Text>(Part(panel, "ImageBg/GameTips"));
    RandomTips();

    // The resource bar is shown only in the web layout; elsewhere it is hidden and the tip is
    // moved down by 20.
    const bool web = IsWebVariant();
    if (resProgress) resProgress->SetActive(web);
    if (!web && gameTips) {
        engine::Transform* tip = gameTips->GetTransform();
        core::Vector3 position = tip->LocalPosition();
        position.y -= 20;
        tip->SetLocalPosition(position);
    }
}

// Moves from loading to loaded when the bar reaches its maximum, and tries to complete in the same
// call. While autoRemove is off, the state stays loaded and each later Update tries again.
void ViewLoader::Update() {
    if (state == State::eLoading && EngineObject::IsAlive(progressSlider.get()) &&
        Util::AlmostLarge(progressSlider->Value(), progressSlider->MaxValue()))
        state = State::eLoaded;
    if (state == State::eLoaded) Complete();
}

// Ends the loading screen and answers whether it did; without autoRemove nothing is touched, and
// the callback stays stored.
bool ViewLoader::Complete() {
    if (!autoRemove) return false;
    // Taken out before the call, so the callback runs once even if it leads back here. It runs
    // before the panel is destroyed, so it can still use the loading view.
    core::Ref<CompletedCallback> completed = std::move(callback);
    callback = nullptr;
    if (completed) completed->Invoke();
    if (EngineObject::IsAlive(bgTexture.get())) engine::Resources::UnloadAsset(bgTexture.get());
    bgTexture = nullptr;
    if (EngineObject::IsAlive(loadingPanel.get())) EngineObject::Destroy(loadingPanel.get());
    rawImage = nullptr;
    progressSlider = nullptr;
    loadingTips = nullptr;
    loadingText = nullptr;
    loadingProgress = nullptr;
    // Back at the start state, so StartLoading accepts a new callback.
    state = State::eNone;
    return true;
}

void ViewLoader::StartLoading(core::Ref<CompletedCallback> cb) {
    // A call while loading is under way is ignored, and its callback is dropped without being run.
    if (state != State::eNone) return;
    callback = std::move(cb);
    state = State::eLoading;
}

void ViewLoader::SetProgress(float progress) {
    if (!EngineObject::IsAlive(progressSlider.get())) return;
    const float before = progressSlider->Value();
    SetBar(progressSlider.get(), progress);
    // Logs only real movement of the bar: going from 1.0 to 1.5 stays at 100 after clamping and
    // logs nothing.
    if (progressSlider->Value() != before) ReportProgress();
}

// Moves the second bar only; it is not logged and has no part in deciding when loading is done.
void ViewLoader::SetResProgress(float progress) { SetBar(resProgressSlider.get(), progress); }

float ViewLoader::GetCurrentProgress() const {
    // Undoes the scaling of SetBar, so callers get a fraction again; without a bar the answer is
    // 0.
    return EngineObject::IsAlive(progressSlider.get()) ? progressSlider->Value() / 100 : 0;
}

void ViewLoader::SetMainText(const std::string& text) {
    // Repeating the current text is skipped, which keeps the log to one line per change.
    if (!EngineObject::IsAlive(loadingText.get()) || loadingText->GetText() == text) return;
    loadingText->SetText(text);
    ReportProgress();
}

// The number is ignored here and in the next two methods; they change the text, while the bar
// moves through SetProgress.
void ViewLoader::SetProcessNumOrText(float, const std::string& sShowText) { SetMainText(sShowText); }
void ViewLoader::SetProcessStepText(float, const std::string& sStepText) { SetMainText(sStepText); }
void ViewLoader::SetProcessVersionStepText(float, int32_t) { SetMainText(Language::TipsGetVersionInfoCRC); }
void ViewLoader::SetGetVersionInfoText() { SetMainText(Language::TipsGetVersionInfo); }
void ViewLoader::SetTipsPreLoadShader() { SetMainText(Language::TipsPreLoadShader); }
void ViewLoader::SetTipsReadyStartGame() { SetMainText(Language::TipsReadyStartGame); }

// Shows a new background and takes charge of the texture: it is destroyed when a later one
// replaces it, so the caller should not go on using it.
void ViewLoader::SetLoadViewBg(engine::Texture* texture) {
    if (!EngineObject::IsAlive(texture)) return;
    core::Ref<engine::Texture> shown(texture);
    // The default background came from Resources and is unloaded there, whereas textures handed in
    // are destroyed directly.
    if (EngineObject::IsAlive(bgTexture.get())) engine::Resources::UnloadAsset(bgTexture.get());
    bgTexture = nullptr;
    if (!EngineObject::IsAlive(rawImage.get())) {
        // With no image left to show it, the texture would otherwise stay behind unused.
        EngineObject::DestroyImmediate(texture);
        return;
    }
    engine::Texture* current = rawImage->GetTexture();
    // The comparison keeps a texture that is passed twice from being destroyed while it is shown.
    if (current != texture && EngineObject::IsAlive(current)) EngineObject::DestroyImmediate(current);
    rawImage->SetTexture(shown);
}

void ViewLoader::RandomTips() {
    if (!EngineObject::IsAlive(gameTips.get())) return;
    // A missing list counts as empty, and the count is tested before an index is drawn, as an
    // empty list has none. A null tip shows as empty text.
    const int32_t count = StartTipsList ? StartTipsList->Count() : 0;
    gameTips->SetText(count == 0 ? std::string()
                                 : StartTipsList->Items()[engine::Random::Range(0, count)].value_or(""));
}

std::string ViewLoader::LoadingText() const {
    return EngineObject::IsAlive(loadingText.get()) ? loadingText->GetText() : std::string();
}

void ViewLoader::ReportProgress() const {
    // Rounds to the nearest whole percent, so a bar at 25.6 is logged as 26%.
    const long percent = std::lround(GetCurrentProgress() * 100);
    engine::EngineLog::Log("loading: " + LoadingText() + " " + std::to_string(percent) + "%");
}

}  // namespace tarvix::shell
