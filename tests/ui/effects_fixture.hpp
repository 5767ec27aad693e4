// The UI fixture for the effect components: a canvas on an 800 x 600 screen, the engine log captured,
// and texts in the fixed-metric test font.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/Text.hpp"
#include "platform/uikit/support/UiFixture.hpp"

namespace tarvix::ui::testing {

class EffectsFixture : public uikit::uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::EngineLog::Reset();
        subscription = engine::EngineLog::Subscribe([this](const engine::LogMessage& message) {
            if (message.type == engine::LogType::Error) errors.push_back(message.text);
        });
        canvas = MakeCanvas();
        font = core::MakeRef<uikit::FixedMetricFont>("fixed", 20);  // after the reset, which unloads assets
    }
    void TearDown() override {
        engine::EngineLog::Unsubscribe(subscription);
        UiFixture::TearDown();
    }

    // A text in the fixed-metric font at size 20, left-aligned in a 300 x 100 rectangle.
    core::Ref<uikit::Text> MakeText(const std::string& content) {
        auto text = Make<uikit::Text>(*canvas, "text", {}, {300, 100});
        text->SetFont(font);
        text->SetFontSize(20);
        text->SetText(content);
        return text;
    }
    // The graphic's mesh after a rebuild, as a triangle stream.
    static std::vector<uikit::MeshVertex> Stream(uikit::Graphic& graphic) {
        graphic.SetVerticesDirty();
        graphic.Rebuild();
        std::vector<uikit::MeshVertex> stream;
        graphic.Mesh().ReadTriangleStream(stream);
        return stream;
    }

    core::Ref<uikit::Canvas> canvas;
    core::Ref<uikit::FixedMetricFont> font;
    std::vector<std::string> errors;
    engine::EngineLog::SubscriptionId subscription = 0;
};

}  // namespace tarvix::ui::testing
