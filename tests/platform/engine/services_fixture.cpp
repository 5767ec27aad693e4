/*
 * Implements the helpers behind the engine services tests. TempFolder and LogRecorder acquire in
 * the constructor and release in the destructor, while ServicesTest resets the frame loop, log and
 * input around each test and drives frames from a manual clock.
 */
#include "services_fixture.hpp"

#include <fstream>
#include <sstream>

#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Input.hpp"

namespace tarvix::engine::test {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and it holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvix-services-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative,
                                        std::string_view contents) const {
    // Expects a relative path: joining an absolute one would replace the folder.
    std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the contents are written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

LogRecorder::LogRecorder()
    : m_subscription(
          EngineLog::Subscribe([this](const LogMessage& message) { m_messages.push_back(message); })) {}

// The subscribed callback holds this object's address, so it has to be removed before the object
// goes.
LogRecorder::~LogRecorder() { EngineLog::Unsubscribe(m_subscription); }

std::vector<std::string> LogRecorder::Texts(LogType type) const {
    std::vector<std::string> texts;
    for (const LogMessage& message : m_messages) {
        if (message.type == type) texts.push_back(message.text);
    }
    return texts;
}

void ServicesTest::SetUp() {
    FrameLoop::Reset(clock);
    EngineLog::Reset();
    Input::Reset();
    Application::SetRoot(folder.Path());
}

void ServicesTest::TearDown() {
    FrameLoop::Reset(clock);
    EngineLog::Reset();
    Input::Reset();
}

void ServicesTest::Step(double seconds) {
    // The clock moves first, so that the frame sees the new time.
    clock->Advance(seconds);
    FrameLoop::Step();
}

}  // namespace tarvix::engine::test
