// The bridge server with this layer registered, the global functions exported into the main state,
// and the application's folders in a fresh temporary root.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/server_fixture.hpp"
#include "platform/engine/Application.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "script_api/globals/LocalFiles.hpp"

namespace tarvix::script_api::testing {

// Base for script tests. Each test gets its own folder tree, which exists before the server starts
// and is deleted after it has stopped.
class ApiFixture : public bridge::testing::ServerFixture {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep test processes running at the same time out of each
        // other's folders.
        root =
            std::filesystem::temp_directory_path() / (std::string("tarvix_api_") + std::to_string(getpid()) +
                                                      "_" + test->test_suite_name() + "_" + test->name());
        // A run that ended early may have left a folder under the same name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "persistent");
        engine::Application::SetRoot(root);
        RegisterScriptApi();
        Export2Lua::ForgetRegisteredKeys();
        ServerFixture::SetUp();
        // Comes last because it needs the main state L, which belongs to the base fixture.
        Export2Lua::Export(L);
    }

    void TearDown() override {
        // Open files are closed first, while the server and their folder still exist.
        LocalFiles::CloseAll();
        ServerFixture::TearDown();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path persistent() const { return root / "persistent"; }

    // Binary mode keeps compressed bytes unchanged. A file that cannot be opened reads as empty.
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::filesystem::path root;
};

}  // namespace tarvix::script_api::testing
