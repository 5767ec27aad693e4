// What the layers' test fixtures share: a temporary root, a capture of the engine log, a stepped
// clock for the frame loop, and a base that resets the layers a test binary links.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"

namespace tarvix::support {

// A fresh folder below the system temp folder, named for the running test and the process (ctest
// may run a test and its "threads." copy at once), removed with everything in it at the end.
class TempRoot {
public:
    explicit TempRoot(const std::string& prefix)
        : m_path(std::filesystem::temp_directory_path() /
                 (prefix + "-" + testName() + "-" + std::to_string(::getpid()))) {
        clear();
    }
    ~TempRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Empties the root, for a test that starts over within itself.
    void clear() const {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // A folder below the root; created.
    std::filesystem::path folder(const std::string& name) const {
        std::filesystem::path path = m_path / name;
        std::filesystem::create_directories(path);
        return path;
    }

private:
    // The test's name as one path part ("Suite/Name/0" parts of parameterised tests joined by '_').
    static std::string testName() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "outside-a-test";
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::filesystem::path m_path;
};

// The engine log's messages delivered on the main thread between start and stop (or the end).
class LogCapture {
public:
    LogCapture() = default;
    ~LogCapture() { stop(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void start() {
        stop();
        m_subscription = engine::EngineLog::Subscribe(
            [this](const engine::LogMessage& message) { messages.push_back(message); });
    }
    void stop() {
        if (m_subscription != 0) engine::EngineLog::Unsubscribe(m_subscription);
        m_subscription = 0;
    }

    // The texts of one type, in order.
    std::vector<std::string> texts(engine::LogType type) const {
        std::vector<std::string> found;
        for (const engine::LogMessage& message : messages)
            if (message.type == type) found.push_back(message.text);
        return found;
    }

    std::vector<engine::LogMessage> messages;

private:
    engine::EngineLog::SubscriptionId m_subscription = 0;
};

// A manual clock that the frame loop runs on from start: each frame moves it by a fixed step.
class SteppedClock {
public:
    explicit SteppedClock(double frameSeconds) : m_frameSeconds(frameSeconds) {}

    // Restarts the frame loop (every object goes) on this clock.
    void start() { engine::FrameLoop::Reset(clock); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(m_frameSeconds);
            engine::FrameLoop::Step();
        }
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();

private:
    double m_frameSeconds;
};

// The test resets of the layers a test binary links, lowest first; a fixture runs them at set-up
// and at tear-down.
template <void (*... Resets)()>
struct Layers {
    static void reset() { (Resets(), ...); }
};

// A fixture base that resets the layers of `LayerList` (a Layers) at set-up and at tear-down.
template <class LayerList>
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { LayerList::reset(); }
    void TearDown() override { LayerList::reset(); }
};

}  // namespace tarvix::support
