// Shared fixture of the download tests: a loopback resource server over a temporary tree, a cache
// folder and the scheduler on a stepped frame loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResourceServer.hpp"
#include "platform/engine/Clock.hpp"
#include "resources/download/Download.hpp"

namespace tarvix::resources::test {

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a served file of `size` bytes (content derived from the name) and returns its content.
    std::string Serve(const std::string& name, size_t size);
    // (Re)initialises the scheduler with `tries` retries and `preloads` concurrent preloads.
    void InitScheduler(int tries = 10, int preloads = 2);
    // Steps frames until `done` holds; fails the test after a generous wall-clock bound (a hang guard).
    void RunUntil(const std::function<bool()>& done);
    std::string Cached(const std::string& name) const;
    // Files of the cache folder that are neither finished downloads nor expected.
    std::vector<std::string> TemporaryFiles() const;

    std::filesystem::path dir;
    std::filesystem::path cache;
    std::unique_ptr<tools::ResourceServer> server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<std::shared_ptr<ReqInfo>> finished;  // handed to the finished handler, in order
};

}  // namespace tarvix::resources::test
