/*
 * Counts frames until at least kPeriod seconds have passed, then turns count and elapsed time into
 * one line of text. Start must set the period's beginning before the first Update. The line is
 * stored for Shown even when the object has no text component.
 */
#include "shell/diagnostics/FPSCounter.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Time.hpp"
#include "platform/uikit/Text.hpp"
#include "shell/settings/TextFormat.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(FPSCounter, "FPSCounter", engine::ScriptBehaviour)

namespace {
[[maybe_unused]] const bool g_registered = [] {
    engine::ComponentRegistry::Register<FPSCounter>();
    return true;
}();
}  // namespace

void FPSCounter::Start() { m_periodStart = engine::Time::RealtimeExact(); }

void FPSCounter::Update() {
    const double now = engine::Time::RealtimeExact();
    const double elapsed = now - m_periodStart;
    if (elapsed < kPeriod) {
        ++m_frames;
        return;
    }
    const int64_t memoryKB = memorySizeKB ? memorySizeKB() : 0;
    // Divides by the time really elapsed, not by kPeriod: 30 frames in 0.6 s give 50.
    const float fps = static_cast<float>(m_frames / elapsed);
    // Placeholders go by argument index, so the rate is argument 0 though it is printed fourth.
    // The memory division drops the remainder: 2047 KB shows as 1M.
    m_shown = TextFormat::Format(
        "{1}x{2} {3} {0} mem:{4}M",
        {core::Var(fps), core::Var(engine::Screen::Width()), core::Var(engine::Screen::Height()),
         core::Var(engine::Screen::FullScreen()), core::Var(memoryKB / 1024)});
    m_frames = 1;  // this frame ends the period's time and opens the next period's count
    m_periodStart = now;
    if (auto* text = GetGameObject()->GetComponent<uikit::Text>()) text->SetText(m_shown);
}

}  // namespace tarvix::shell
