// The real script host with the voice layer registered, the entry component, the loopback voice and
// speech services, and frames that also step the voice managers.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/engine/Microphone.hpp"
#include "platform/engine/SystemTicks.hpp"
#include "script_api/helpers_fixture.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/entry/Main.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "voice/VoiceLayer.hpp"
#include "voice/manager/WWWSpeechManager.hpp"
#include "voice_services.hpp"

namespace tarvix::voice::testing {

class VoiceFixture : public script_api::testing::HelperFixture {
protected:
    void SetUp() override {
        shell::Register();  // LogicManager among the script classes
        Register();
        HelperFixture::SetUp();
        engine::Microphone::Reset();
        engine::SystemTicks::SetTickCountOrigin(0);
        shell::SystemDefine::speechDom = services.base();
        shell::Main::CreateEntry();
    }
    void TearDown() override {
        updated.clear();
        HelperFixture::TearDown();
        ResetForTests();
        engine::Microphone::Reset();
        engine::SystemTicks::SetTickCountOrigin(0);
    }

    // LogicManager's manager, set to the loopback voice server; stepped by tick and pump.
    WWWSpeechManager& speech() {
        auto* made = dynamic_cast<WWWSpeechManager*>(shell::LogicManager::SpeechManager());
        made->SetVoiceUploadURL(services.uploadUrl());
        made->SetVoiceDownloadURL(services.downloadUrl());
        step(*made);
        return *made;
    }
    void step(WWWSpeechManager& manager) {
        for (WWWSpeechManager* held : updated)
            if (held == &manager) return;
        updated.push_back(&manager);
    }

    // Frames of `seconds` each, every one followed by the managers' Update.
    void tick(int count = 1, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            stepped.clock->Advance(seconds);
            engine::FrameLoop::Step();
            for (WWWSpeechManager* manager : updated) manager->Update();
        }
    }
    // Frames of `seconds` until `done` holds, waiting for the worker and web threads between them;
    // false after about five seconds of waiting.
    bool runFrames(const std::function<bool()>& done, double seconds = kFrame) {
        for (int i = 0; i < 5000; ++i) {
            tick(1, seconds);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The same with frames of no engine time.
    bool pump(const std::function<bool()>& done) { return runFrames(done, 0.0); }

    VoiceServices services;
    std::vector<WWWSpeechManager*> updated;  // updated by tick and pump
};

}  // namespace tarvix::voice::testing
