// A stepped engine with a "GameManager" object, a fresh facade and captured logs; optionally the
// bridge server with a script host standing in for "LuaManager".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/BridgeLayer.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ScriptHost.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/util/Util.hpp"
#include "support/LayerTest.hpp"

namespace tarvix::shell::testing {

// "LuaManager" over the bridge's main state, as the script host will provide it.
class TestLuaManager final : public Manager, public IScriptHost {
    TARVIX_OBJECT(TestLuaManager)

public:
    core::Var CallFunction(const std::string& name, std::span<const core::Var> args) override;
    bool LuaLoadComplete() const override { return loadComplete; }
    void LuaGC() override;
    bool InitStart() override {
        ++initStarts;
        return true;
    }
    bool OnMainStart() override {
        ++mainStarts;
        return true;
    }
    void Close() override {}

    static inline bool loadComplete = false;  // what LuaLoadComplete answers
    static inline int collections = 0;        // LuaGC calls
    static inline int initStarts = 0;         // InitStart calls
    static inline int mainStarts = 0;         // OnMainStart calls
};

// The layers this binary links, reset before and after each test.
using ShellLayers = support::Layers<bridge::ResetForTests, shell::ResetForTests>;

class ShellFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override;
    void TearDown() override;

    void frames(int count) { stepped.frames(count); }
    // The log texts of one type, in order.
    std::vector<std::string> logged(engine::LogType type) const { return capture.texts(type); }
    // A folder below the test's temporary root; created.
    std::filesystem::path folder(const std::string& name) const { return temp.folder(name); }

    support::SteppedClock stepped{kFrame};
    std::shared_ptr<engine::ManualClock> clock = stepped.clock;
    support::TempRoot temp{"tarvix-shell"};
    std::filesystem::path root = temp.path();  // the application root of this test
    support::LogCapture capture;
};

// The same with the bridge server started and "LuaManager" registered.
class ScriptFixture : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk in the main state; false when it fails.
    bool script(const std::string& chunk);
    // The value of a global path, as text ("nil" for nothing).
    std::string global(const std::string& path);

    std::unique_ptr<bridge::TarvixSvr> server;
    bridge::MainState* state = nullptr;
};

}  // namespace tarvix::shell::testing
