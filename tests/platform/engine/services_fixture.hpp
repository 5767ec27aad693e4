// Shared pieces of the engine services tests: a temporary folder, a log recorder and a fresh engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::engine::test {

// A folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes a file below the folder, creating its folders.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view contents) const;

private:
    std::filesystem::path m_path;
};

std::string ReadWholeFile(const std::filesystem::path& file);

// Records every message the engine log delivers to main-thread subscribers while it lives.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();

    const std::vector<LogMessage>& Messages() const { return m_messages; }
    // The texts of the messages of this type.
    std::vector<std::string> Texts(LogType type) const;

private:
    std::vector<LogMessage> m_messages;
    EngineLog::SubscriptionId m_subscription;
};

// A fresh engine on a manual clock, with the application's folders in a temporary folder.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the clock, then runs one frame.
    void Step(double seconds = 0.1);

    TempFolder folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

}  // namespace tarvix::engine::test
