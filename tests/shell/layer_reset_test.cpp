// The shell layer's test reset puts back the statics a run changes, whichever part owns them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/ShellLayer.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/device/NotifyPushMono.hpp"
#include "shell/entry/Main.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::shell {
namespace {

TEST(ShellLayerReset, ReturnsEachPartsStaticsToTheirStartValues) {
    SystemDefine::appId = 10001;
    SystemDefine::serviceScheme = "http";
    LogicManager::sAccountId = "account";
    LogicManager::sCharID = "42";
    NotifyPushMono::openActiveParam = std::map<std::string, std::string>{{"k", "v"}};
    Main::started = true;

    ResetForTests();

    EXPECT_EQ(SystemDefine::appId, 0u);
    EXPECT_EQ(SystemDefine::serviceScheme, "https");
    EXPECT_EQ(LogicManager::sAccountId, "");
    EXPECT_EQ(LogicManager::sCharID, "0");
    EXPECT_FALSE(NotifyPushMono::openActiveParam.has_value());
    EXPECT_FALSE(Main::started);
}

}  // namespace
}  // namespace tarvix::shell
