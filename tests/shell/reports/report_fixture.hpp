// A shell fixture with the loopback report server, the recording Java bridge, fixed device values,
// a fixed clock for the records and the entry component's services.
#pragma once

#include <functional>
#include <memory>

#include "ReportServer.hpp"
#include "platform/device/RecordingJavaBridge.hpp"
#include "shell/entry/Main.hpp"
#include "shell/shell_fixture.hpp"

namespace tarvix::shell::testing {

class ReportFixture : public ShellFixture {
protected:
    static constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
    static constexpr int64_t kTime = 1700000000;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Steps frames until `done` holds; false when `maxFrames` frames did not get there.
    bool framesUntil(const std::function<bool()>& done, int maxFrames = 2000000);
    // Steps frames until the server recorded `count` requests of the service.
    bool framesUntilRecorded(report_server::Service service, size_t count);
    // The channel a build without the SDK reads from its text resource "SPID".
    void setChannel(const std::string& channel);
    // Saves the store and starts over with a new entry component and the store read back from disk.
    void restartRun();

    static inline report_server::ReportServer* server = nullptr;
    std::shared_ptr<device::RecordingJavaBridge> bridge;
    Main* entry = nullptr;
};

}  // namespace tarvix::shell::testing
