// ViewLoader: the loading screen of the boot: background, main and resource bars, texts and tips.
#pragma once

#include <string>

#include "platform/core/Delegate.hpp"
#include "platform/core/List.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/assets/Texture.hpp"
#include "platform/uikit/RawImage.hpp"
#include "platform/uikit/Slider.hpp"
#include "platform/uikit/Text.hpp"

namespace tarvix::shell {

// Built from the template "oLoadingPanel" under "Canvas" by Init; the boot steps it every frame.
// Once the main bar is full it is loaded; when removal was asked for (SetAutoRemove) the next step
// calls the completion callback once and removes the panel, after which the progress and text calls
// do nothing. Every change of the main text or the main bar's value writes one log line
// "loading: <text> <percent>%", so the progress shows headless. Main thread only.
class ViewLoader final : public core::Object {
    TARVIX_OBJECT(ViewLoader)

public:
    enum class State : int32_t { eNone = 0, eLoading = 1, eLoaded = 2 };
    using CompletedCallback = core::Delegate<void()>;

    ViewLoader();

    void Init();
    void Update();
    // Keeps `cb` (may be null) and starts loading, only in eNone; ignored otherwise.
    void StartLoading(core::Ref<CompletedCallback> cb);
    void SetAutoRemove() { autoRemove = true; }
    // The bar value is `progress` clamped to 0..1, times 100.
    void SetProgress(float progress);
    void SetResProgress(float progress);
    // The main bar's value / 100; 0 once removed.
    float GetCurrentProgress() const;
    // The numbers are not used.
    void SetProcessNumOrText(float nPro, const std::string& sShowText);
    void SetProcessStepText(float nPro, const std::string& sStepText);
    void SetProcessVersionStepText(float nPro, int32_t TotalBytes);
    void SetGetVersionInfoText();
    void SetTipsPreLoadShader();
    void SetTipsReadyStartGame();
    // Shows `texture` in place of the background (destroys it when the view is gone).
    void SetLoadViewBg(engine::Texture* texture);
    void RandomTips();
    void SetViewProcessState(bool) {}
    void SetViewLoadBgState(bool) {}
    uint32_t GetChangeViewIndex() const { return 0; }
    bool UpdateChangeViewIndex() { return false; }

    // The web variant (the web player, or the switch "TestWebGlPlat" set to 1) shows the resource bar.
    static bool IsWebVariant();

    // The main text, empty once removed (for the boot's summary and tests).
    std::string LoadingText() const;

    State state = State::eNone;
    core::Ref<CompletedCallback> callback;             // run once when the view removes itself
    core::Ref<engine::GameObject> loadingPanel;        // "oLoadingPanel"
    core::Ref<engine::GameObject> loadingProgress;     // "oProgress"
    core::Ref<uikit::Slider> progressSlider;           // main bar, 0 to 100
    core::Ref<uikit::Slider> resProgressSlider;        // resource bar, 0 to 100
    core::Ref<uikit::Text> loadingText;                // "oLoadingText"
    core::Ref<uikit::Text> resLoadingText;             // "oResLoadingText"
    core::Ref<uikit::Text> loadingTips;                // "oLoadingTips"
    core::Ref<uikit::Text> gameTips;                   // "ImageBg/GameTips"
    core::Ref<engine::Texture> bgTexture;              // the default background while shown
    core::Ref<uikit::RawImage> rawImage;               // "oImageBg"
    bool autoRemove = false;                           // remove the view once its bar is full
    float nPreProcessStep = 0;                         // pre-processing share of the progress
    std::string resLoadedTip = "下载资源完成";         // resource bar text when nothing was downloaded
    core::Ref<core::List<core::NullableString>> StartTipsList;  // the tips RandomTips chooses from; five at start

private:
    // Removes the view when asked to; false while it is not.
    bool Complete();
    void SetMainText(const std::string& text);
    // Writes the progress line.
    void ReportProgress() const;
};
TARVIX_DECLARE_TYPE(ViewLoader::State);

}  // namespace tarvix::shell
